'use strict';

// The engine's side of the page: runs in a worker so that the page keeps
// drawing, and its progress shows, while a long file converts. app.js builds
// the worker from this function's text and the engine script's, since a page
// opened from disk may not start a worker from a file.
function msgwavEngineWorker() {
  let jobId = 0;
  const engine = MsgwavModule({
    onProgress: (percent) => self.postMessage({ id: jobId, percent }),
  });
  engine.then(
    (m) => {
      let hq = false;
      try {
        hq = m._msgwav_hq_ready() === 1;
      } catch {
        // The standard conversions need no libsoxr; the page says hq: false.
      }
      self.postMessage({ ready: true, hq });
    },
    (error) => self.postMessage({ failed: String(error) }),
  );

  // Memory beyond 2 GiB reads as negative through a signed 32-bit return.
  const address = (value) => value >>> 0;

  // One job: {id, bytes: ArrayBuffer, toWav, device}; the answer {id, result,
  // bytes}, with the output only when the result is 0 (success).
  function convert(m, job) {
    const input = new Uint8Array(job.bytes);
    const at = address(m._msgwav_alloc(input.length));
    if (at === 0) return { result: 102, bytes: null };  // no room: the file could not be read in
    m.HEAPU8.set(input, at);
    jobId = job.id;
    const result = m._msgwav_convert(at, input.length, job.toWav, job.device);
    m._msgwav_free(at);
    let bytes = null;
    if (result === 0) {
      const start = address(m._msgwav_output());
      bytes = m.HEAPU8.slice(start, start + address(m._msgwav_output_size())).buffer;
    }
    m._msgwav_release();
    return { result, bytes };
  }

  // A failure of the engine itself is answered too: a rejection inside a
  // worker would reach no one, and the page would wait for ever.
  self.onmessage = async (event) => {
    const job = event.data;
    let answer;
    try {
      answer = convert(await engine, job);
    } catch (error) {
      self.postMessage({ id: job.id, error: String(error) });
      return;
    }
    self.postMessage({ id: job.id, ...answer }, answer.bytes ? [answer.bytes] : []);
  };
}
