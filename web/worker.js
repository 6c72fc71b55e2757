'use strict';

// The engine's side of the page: runs in a worker so that the page keeps
// drawing, and its progress shows, while a long file converts. engine.js builds
// the worker from this function's text and the engine script's, since a page
// opened from disk may not start a worker from a file.
function msgwavEngineWorker() {
  const READ_ERROR = 102;  // the engine's convReadError
  const NO_FORMAT = 255;  // of a file whose content is not looked at: a recording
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
  // Where WebAssembly can wait for a promise (JSPI), the engine's reads
  // wait instead for slices of the file that a worker of their own reads
  // ahead: this worker's thread, busy with the engine, would read nothing
  // meanwhile. Slices, each a byte stream of its own, read side by side
  // faster than one stream, into buffers that go back and forth. A read
  // whose bytes are there returns at once, without suspending the engine.
  const suspends = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
  const AHEAD_BYTES = 4 << 20;
  const AHEAD_SLICES = 5;
  // {file, at, length, buffer, generation}: the buffer filled with `length`
  // of the file's bytes from `at`, as {at, buffer, length, generation}, or
  // {at, failed, generation}.
  async function readSlice({ file, at, length, buffer, generation }) {
    const want = Math.max(0, Math.min(file.size - at, length, buffer.byteLength));
    try {
      const stream = file.slice(at, at + want).stream();
      let got = 0;
      let reader = null;
      try {
        reader = stream.getReader({ mode: 'byob' });
      } catch {
        // not a byte stream here: its chunks are copied in
      }
      if (reader) {
        while (got < want) {
          const { done, value } = await reader.read(new Uint8Array(buffer, got, want - got), { min: want - got });
          if (value) buffer = value.buffer;
          if (done) break;
          got += value.length;
        }
      } else {
        reader = stream.getReader();
        while (got < want) {
          const { done, value } = await reader.read();
          if (done) break;
          const part = value.subarray(0, want - got);
          new Uint8Array(buffer, got, part.length).set(part);
          got += part.length;
        }
      }
      reader.cancel().catch(() => {});
      return { at, buffer, length: got, generation, failed: got !== want };
    } catch {
      return { at, generation, failed: true };
    }
  }
  // After a seek the slices start small and double: a reader that jumps
  // about (a header here, an index at the end) wastes little reading, and
  // the untouched part of a buffer takes no memory.
  const FIRST_BYTES = 1 << 16;
  const ahead = { at: -1, next: 0, length: FIRST_BYTES, generation: 0, slices: [], spare: [], send: null, open: null };
  const arrived = (answer) => {
    const slice = answer.generation === ahead.generation && ahead.slices.find((s) => s.at === answer.at);
    if (answer.buffer && ahead.spare.length < AHEAD_SLICES && !slice) ahead.spare.push(answer.buffer);
    if (!slice) return;
    slice.failed = answer.failed;
    if (!answer.failed) Object.assign(slice, { buffer: answer.buffer, bytes: new Uint8Array(answer.buffer, 0, answer.length) });
    slice.arrived();
  };
  if (suspends) {
    try {
      // The file goes over once a conversion: each copy of it sent is a
      // handle of the browser's that only the collector gives back, and
      // thousands of them stall the reads.
      const source = `'use strict';\nconst readSlice = ${readSlice};\nlet file = null;\n` +
        'self.onmessage = async ({ data }) => { if (!data.buffer) { file = data.file; return; } ' +
        'const answer = await readSlice({ ...data, file }); ' +
        'self.postMessage(answer, answer.buffer ? [answer.buffer] : []); };\n';
      const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
      // Chromium's reads of a file stall for good after some thousands of
      // slices in one worker (what they hold goes only with the worker): a
      // fresh reader takes over every so many, and the last one ends once
      // its slices are back.
      const RECYCLE_SLICES = 128;
      const startReader = () => {
        const reader = Object.assign(new Worker(url), { sent: 0, pending: 0 });
        reader.onmessage = (event) => {
          reader.pending -= 1;
          if (reader !== current && reader.pending === 0) reader.terminate();
          arrived(event.data);
        };
        reader.postMessage({ file: input.blob });
        return reader;
      };
      let current = startReader();
      ahead.open = (file) => current.postMessage({ file });
      ahead.send = (job) => {
        if (current.sent >= RECYCLE_SLICES) {
          const done = current;
          current = startReader();
          if (done.pending === 0) done.terminate();
        }
        current.sent += 1;
        current.pending += 1;
        current.postMessage(job, [job.buffer]);
      };
    } catch {
      ahead.open = () => {};
      ahead.send = (job) => readSlice({ ...job, file: input.blob }).then(arrived);  // no worker in a worker here
    }
  }
  const readAheadFrom = (at) => {
    Object.assign(ahead, { at, next: at, length: FIRST_BYTES, generation: ahead.generation + 1, slices: [] });
  };
  const readOn = () => {
    while (ahead.slices.length < AHEAD_SLICES && ahead.next < input.blob.size) {
      const slice = { at: ahead.next, bytes: null, failed: false };
      slice.ready = new Promise((resolve) => { slice.arrived = resolve; });
      ahead.slices.push(slice);
      const buffer = ahead.spare.pop() || new ArrayBuffer(AHEAD_BYTES);
      ahead.send({ at: ahead.next, length: ahead.length, buffer, generation: ahead.generation });
      ahead.next = Math.min(input.blob.size, ahead.next + ahead.length);
      ahead.length = Math.min(AHEAD_BYTES, 2 * ahead.length);
    }
  };
  // Copies what the slices already read hold, from the engine's `got`th byte on.
  const take = (into, size, got) => {
    for (;;) {
      readOn();
      const slice = ahead.slices[0];
      if (slice?.failed) throw new Error('unreadable');
      if (got === size || !slice || !slice.bytes) return got;
      const part = slice.bytes.subarray(0, size - got);
      module.HEAPU8.set(part, into + got);
      got += part.length;
      slice.bytes = slice.bytes.subarray(part.length);
      if (slice.bytes.length === 0) {
        ahead.slices.shift();
        ahead.spare.push(slice.buffer);
      }
    }
  };
  const readAhead = (at, into, size) => {
    const done = (got) => {
      ahead.at += got;
      return got;
    };
    const failed = () => {
      ahead.at = -1;
      return -1;  // the file is gone or unreadable: the engine's read error
    };
    try {
      if (ahead.at !== at) readAheadFrom(at);
      const got = take(into >>> 0, size, 0);
      if (got === size || ahead.slices.length === 0) return done(got);
      return (async () => {
        let more = got;
        while (more < size && ahead.slices.length > 0) {
          await ahead.slices[0].ready;
          more = take(into >>> 0, size, more);
        }
        return done(more);
      })().catch(failed);
    } catch {
      return failed();
    }
  };
  // The engine's script instantiates its module here: its import of the
  // reads (by the names an -O2 link keeps) is made one that suspends.
  let instantiated = null;
  if (suspends) {
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async (binary, imports) => {
      const named = typeof imports.env?.ReadInput === 'function';
      if (named) imports.env.ReadInput = new WebAssembly.Suspending(readAhead);
      const made = await instantiate(binary, imports);
      instantiated = named ? made.instance : null;
      return made;
    };
  }
  // The conversion's output, as the engine hands it over: a Blob a piece.
  let pieces = [];
  const takeOutput = (at, size) => {
    try {
      pieces.push(new Blob([module.HEAPU8.subarray(at >>> 0, (at >>> 0) + size)]));
      return 1;
    } catch {
      return 0;
    }
  };
  // msgwav_convert and msgwav_wav_holds, as promises where reads suspend.
  let convert = null;
  let wavHolds = null;
  const start = () => MsgwavModule({
    onProgress: (percent) => self.postMessage({ id: jobId, percent }),
    readInput,
    takeOutput,
  }).then((m) => {
    module = m;
    const exports = instantiated?.exports;
    convert = exports ? WebAssembly.promising(exports.msgwav_convert) : m._msgwav_convert;
    wavHolds = exports ? WebAssembly.promising(exports.msgwav_wav_holds) : m._msgwav_wav_holds;
    return m;
  });
  let engine = start();
  engine.then(
    (m) => self.postMessage({ ready: true, hq: m._msgwav_hq_ready() === 1 }),
    (error) => self.postMessage({ failed: String(error) }),
  );

  // Memory beyond 2 GiB reads as negative through a signed 32-bit return.
  const address = (value) => value >>> 0;

  // The last conversion's output, one Blob of its pieces.
  function output(result) {
    const bytes = result === 0 ? new Blob(pieces) : null;
    pieces = [];
    return { result, bytes };
  }

  // {plan: [Files or {name}], mode, dropped, preset, format, reads,
  // fromFormat}: what each file converts to, as msgwav_plan answers, as
  // {mode, files: [{from, to, preset, input, output}]}: preset -1 for none,
  // input the file's place. Only the mode from a format (`fromFormat`),
  // reading files by their names, reads a WAV file as what its header says
  // it holds: the headers are looked at there alone, not for every WAV file
  // of a batch towards a device.
  async function plan(m, job) {
    const byName = (job.reads ?? -1) === -1;
    const wavs = job.plan.map((file) => file instanceof Blob && /\.wav$/i.test(file.name));
    const looks = byName && wavs.some(Boolean);
    const contents = async () => {
      const held = new Uint8Array(job.plan.length).fill(NO_FORMAT);
      for (const [index, file] of job.plan.entries()) {
        if (wavs[index]) held[index] = await withInput(file, () => wavHolds(file.size));
      }
      return held;
    };
    // The first file dropped may choose the mode: only then is it known.
    const early = looks && job.mode === job.fromFormat;
    const planned = planWith(m, job, early ? await contents() : null);
    return looks && !early && planned.mode === job.fromFormat ? planWith(m, job, await contents()) : planned;
  }

  // msgwav_plan's answer for the job, with what each WAV file holds where
  // `contents` says (a byte a file, NO_FORMAT for a recording).
  function planWith(m, job, contents) {
    const encoder = new TextEncoder();
    const names = job.plan.map((file) => encoder.encode(`${file.name}\0`));
    const held = contents ? contents.length : 0;
    const at = address(m._msgwav_alloc(names.reduce((sum, name) => sum + name.length, held)));
    if (at === 0) throw new Error('no memory for the names');
    if (contents) m.HEAPU8.set(contents, at);
    names.reduce((to, name) => (m.HEAPU8.set(name, to), to + name.length), at + held);
    const mode = m._msgwav_plan(at + held, contents ? at : 0, names.length, job.mode, job.dropped ? 1 : 0,
      job.preset, job.format, job.reads ?? -1);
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

  // What `read` gives while the engine reads `file`, its reads answered
  // from it.
  async function withInput(file, read) {
    Object.assign(input, { blob: file, start: 0, window: new Uint8Array(0) });
    readAheadFrom(-1);
    ahead.open?.(file);
    try {
      return await read();
    } finally {
      Object.assign(input, { blob: null, window: new Uint8Array(0) });
      readAheadFrom(-1);
      ahead.open?.(null);
      ahead.spare = [];  // the buffers are the collector's until the next file
    }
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
    pieces = [];
    const name = new TextEncoder().encode(`${job.output ?? ''}\0`).subarray(0, m._msgwav_output_name_size());
    const nameAt = address(m._msgwav_output_name());
    m.HEAPU8.set(name, nameAt);
    const result = await withInput(job.file, () => convert(job.file.size, job.from, job.to, job.hq ? 1 : 0,
      job.normalize ? 1 : 0, job.level ?? NaN, job.preset ?? -1, nameAt));
    const russian = job.russian ? 1 : 0;
    const reason = m.UTF8ToString(m._msgwav_failure_text(russian, job.namedWav ? 1 : 0));
    const refusal = m.UTF8ToString(m._msgwav_refusal_text(russian));
    const notice = m.UTF8ToString(m._msgwav_notice_text(russian));
    return { ...output(result), reason, refusal, notice };
  }

  // {planes: [ArrayBuffer of floats], rate, to, hq, normalize}: the
  // microphone's recording.
  function convertSamples(m, job) {
    const frames = job.planes.length ? job.planes[0].byteLength / 4 : 0;
    const at = address(m._msgwav_alloc(job.planes.length * frames * 4));
    if (at === 0) return { result: READ_ERROR, bytes: null };
    pieces = [];
    job.planes.forEach((plane, c) => m.HEAPF32.set(new Float32Array(plane), at / 4 + c * frames));
    const result = m._msgwav_convert_samples(at, job.planes.length, frames, job.rate, job.to,
      job.hq ? 1 : 0, job.normalize ? 1 : 0);
    m._msgwav_free(at);
    return output(result);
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
      answer = job.plan ? await plan(m, job) : job.planes ? convertSamples(m, job) : await convertFile(m, job);
    } catch (error) {
      self.postMessage({ id: job.id, error: String(error) });
      engine = start();
      return;
    }
    self.postMessage({ id: job.id, ...answer });
  };
}
