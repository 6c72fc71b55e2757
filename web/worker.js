'use strict';

// The engine's side of the page: runs in a worker so that the page keeps
// drawing, and its progress shows, while a long file converts. engine.js builds
// the worker from this function's text and the engine script's, since a page
// opened from disk may not start a worker from a file.
function msgwavEngineWorker() {
  const READ_ERROR = 102;  // the engine's convReadError
  let jobId = 0;
  // The file being converted, read a window at a time: a read of the
  // browser's file costs the same for a few bytes as for megabytes.
  const WINDOW_BYTES = 1 << 24;
  const input = { blob: null, start: 0, window: new Uint8Array(0) };
  let module = null;
  const readInput = (at, into, size) => {
    try {
      if (at < input.start || at + size > input.start + input.window.length) {
        const end = Math.min(input.blob.size, at + Math.max(size, WINDOW_BYTES));
        input.window = new Uint8Array(new FileReaderSync().readAsArrayBuffer(input.blob.slice(at, end)));
        input.start = at;
      }
      const part = input.window.subarray(at - input.start, at - input.start + size);
      module.HEAPU8.set(part, into >>> 0);
      return part.length;
    } catch {
      return -1;  // the file is gone or unreadable: the engine's read error
    }
  };
  // Where WebAssembly can wait for a promise (JSPI), the engine's reads wait
  // for the file's byte stream instead: one buffer reused, no window left
  // for the collector, and the browser reads on while the engine works.
  const suspends = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
  const STREAM_BYTES = 1 << 20;
  const stream = { reader: null, byob: false, at: -1, buffer: new ArrayBuffer(STREAM_BYTES), view: null };
  const openStream = (at) => {
    stream.reader?.cancel().catch(() => {});
    const bytes = input.blob.slice(at).stream();
    try {
      Object.assign(stream, { reader: bytes.getReader({ mode: 'byob' }), byob: true });
    } catch {
      Object.assign(stream, { reader: bytes.getReader(), byob: false });  // not a byte stream here
    }
    Object.assign(stream, { at, view: null });
  };
  const readStream = async (at, into, size) => {
    try {
      if (stream.at !== at) openStream(at);
      let got = 0;
      while (got < size) {
        if (!stream.view || stream.view.length === 0) {
          // A read that was cancelled keeps the buffer it was handed.
          if (stream.buffer.byteLength === 0) stream.buffer = new ArrayBuffer(STREAM_BYTES);
          const { done, value } = stream.byob
            ? await stream.reader.read(new Uint8Array(stream.buffer, 0, STREAM_BYTES))
            : await stream.reader.read();
          if (stream.byob && value) stream.buffer = value.buffer;
          if (done) break;
          stream.view = value;
        }
        const part = stream.view.subarray(0, size - got);
        module.HEAPU8.set(part, (into >>> 0) + got);
        stream.view = stream.view.subarray(part.length);
        got += part.length;
      }
      stream.at += got;
      return got;
    } catch {
      stream.at = -1;
      return -1;  // the file is gone or unreadable: the engine's read error
    }
  };
  // The engine's script instantiates its module here: its import of the
  // reads (by the names an -O2 link keeps) is made one that suspends.
  let instantiated = null;
  if (suspends) {
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async (binary, imports) => {
      const named = typeof imports.env?.ReadInput === 'function';
      if (named) imports.env.ReadInput = new WebAssembly.Suspending(readStream);
      const made = await instantiate(binary, imports);
      instantiated = named ? made.instance : null;
      return made;
    };
  }
  let convert = null;  // msgwav_convert, as a promise where reads suspend
  const start = () => MsgwavModule({
    onProgress: (percent) => self.postMessage({ id: jobId, percent }),
    readInput,
  }).then((m) => {
    module = m;
    const raw = instantiated?.exports.msgwav_convert;
    convert = raw ? WebAssembly.promising(raw) : m._msgwav_convert;
    return m;
  });
  let engine = start();
  engine.then(
    (m) => self.postMessage({ ready: true, hq: m._msgwav_hq_ready() === 1 }),
    (error) => self.postMessage({ failed: String(error) }),
  );

  // Memory beyond 2 GiB reads as negative through a signed 32-bit return.
  const address = (value) => value >>> 0;

  // The last conversion's output, copied out of the engine's memory.
  function output(m, result) {
    let bytes = null;
    if (result === 0) {
      const at = address(m._msgwav_output());
      bytes = m.HEAPU8.slice(at, at + address(m._msgwav_output_size())).buffer;
    }
    m._msgwav_release();
    return { result, bytes };
  }

  // {plan: [file names], mode, dropped, preset, format}: what each file
  // converts to, as msgwav_plan answers, as {mode, files: [{from, to,
  // preset, input, output}]}: preset -1 for none, input the file's place.
  function plan(m, job) {
    const encoder = new TextEncoder();
    const names = job.plan.map((name) => encoder.encode(`${name}\0`));
    const at = address(m._msgwav_alloc(names.reduce((sum, name) => sum + name.length, 0)));
    if (at === 0) throw new Error('no memory for the names');
    names.reduce((to, name) => (m.HEAPU8.set(name, to), to + name.length), at);
    const mode = m._msgwav_plan(at, names.length, job.mode, job.dropped ? 1 : 0, job.preset, job.format);
    m._msgwav_free(at);
    const start = address(m._msgwav_output());
    const planned = m.HEAPU8.slice(start, start + address(m._msgwav_output_size()));
    m._msgwav_release();
    if (mode < 0) throw new Error('the plan failed');
    const decoder = new TextDecoder();
    const files = [];
    const view = new DataView(planned.buffer);
    for (let i = 0; i < planned.length;) {
      const end = planned.indexOf(0, i + 7);
      files.push({ from: planned[i], to: planned[i + 1], preset: planned[i + 2] - 1, input: view.getUint32(i + 3, true),
        output: decoder.decode(planned.subarray(i + 7, end)) });
      i = end + 1;
    }
    return { mode, files };
  }

  // {file: a Blob, from, to, hq, normalize, level, preset, output, russian,
  // namedWav}: a file, converted as the runner chooses; `reason` is msgwav's
  // sentence for a decoder's failure, after the file's name, or '';
  // `refusal` the telephone system's whole sentence, `notice` the level's.
  async function convertFile(m, job) {
    // A file gone since it was chosen has no size, and slices of it read as
    // empty: only reading it whole says that it is gone.
    if (job.file.size === 0) {
      try {
        new FileReaderSync().readAsArrayBuffer(job.file);
      } catch {
        return { result: READ_ERROR, bytes: null, reason: '' };
      }
    }
    Object.assign(input, { blob: job.file, start: 0, window: new Uint8Array(0) });
    stream.at = -1;
    const name = new TextEncoder().encode(`${job.output ?? ''}\0`).subarray(0, m._msgwav_output_name_size());
    const nameAt = address(m._msgwav_output_name());
    try {
      m.HEAPU8.set(name, nameAt);
      const result = await convert(job.file.size, job.from, job.to, job.hq ? 1 : 0, job.normalize ? 1 : 0,
        job.level ?? NaN, job.preset ?? -1, nameAt);
      const russian = job.russian ? 1 : 0;
      const reason = m.UTF8ToString(m._msgwav_failure_text(russian, job.namedWav ? 1 : 0));
      const refusal = m.UTF8ToString(m._msgwav_refusal_text(russian));
      const notice = m.UTF8ToString(m._msgwav_notice_text(russian));
      return { ...output(m, result), reason, refusal, notice };
    } finally {
      Object.assign(input, { blob: null, window: new Uint8Array(0) });
      stream.reader?.cancel().catch(() => {});
      stream.reader = null;
    }
  }

  // {planes: [ArrayBuffer of floats], rate, to, hq, normalize}: the
  // microphone's recording.
  function convertSamples(m, job) {
    const frames = job.planes.length ? job.planes[0].byteLength / 4 : 0;
    const at = address(m._msgwav_alloc(job.planes.length * frames * 4));
    if (at === 0) return { result: READ_ERROR, bytes: null };
    job.planes.forEach((plane, c) => m.HEAPF32.set(new Float32Array(plane), at / 4 + c * frames));
    const result = m._msgwav_convert_samples(at, job.planes.length, frames, job.rate, job.to,
      job.hq ? 1 : 0, job.normalize ? 1 : 0);
    m._msgwav_free(at);
    return output(m, result);
  }

  // A failure of the engine itself is answered too (a rejection inside a
  // worker would reach no one, and the page would wait for ever), and the
  // engine is started afresh for the next job: an aborted one runs no more.
  self.onmessage = async (event) => {
    const job = event.data;
    let answer;
    try {
      const m = await engine;
      jobId = job.id;
      answer = job.plan ? plan(m, job) : job.planes ? convertSamples(m, job) : await convertFile(m, job);
    } catch (error) {
      self.postMessage({ id: job.id, error: String(error) });
      engine = start();
      return;
    }
    self.postMessage({ id: job.id, ...answer }, answer.bytes ? [answer.bytes] : []);
  };
}
