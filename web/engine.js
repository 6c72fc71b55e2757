'use strict';

// The engine, in a worker built from the engine script and worker.js.

let engine = null;  // the page's one engine, started by main()

// What a job cancelled by the user is rejected with.
class Cancelled extends Error {}

function startEngine() {
  // The engine script's factory refers to one variable of its wrapper.
  const source = `'use strict';\nvar _scriptDir;\nvar MsgwavModule = ${MsgwavModule};\n(${msgwavEngineWorker})();\n`;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));

  const jobs = new Map();
  let nextId = 1;
  let worker;
  let ready;

  // A worker of its own for each start: cancelling a job ends its worker, the
  // only way to stop the engine in the middle of a file.
  function spawn() {
    worker = new Worker(url);
    let settle;
    ready = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.ready) return settle.resolve({ hq: m.hq });
      if (m.failed) return settle.reject(new Error(m.failed));
      const job = jobs.get(m.id);
      if (!job) return;
      if (m.percent !== undefined) return job.onPercent?.(m.percent);
      jobs.delete(m.id);
      if (m.error) return job.reject(new Error(m.error));
      job.resolve(m);
    };
    worker.onerror = (event) => {
      settle.reject(new Error(event.message));
      for (const job of jobs.values()) job.reject(new Error(event.message));
      jobs.clear();
    };
  }
  spawn();

  // Each job's buffers are handed over to the worker; the answer is
  // {result, bytes, reason}.
  function run(job, buffers, onPercent) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      jobs.set(id, { resolve, reject, onPercent });
      worker.postMessage({ id, ...job }, buffers);
    });
  }

  return {
    get ready() { return ready; },
    // What each of `files` (Files, or {name} for a file still to be made)
    // converts to in `mode`, which the first file chooses where `dropped`,
    // with the system `preset` and the format `format` its modes name, and
    // the format `reads` that the mode from a format reads every file as:
    // {mode, files: [{from, to, preset, input, output}]}, an output a row.
    plan: (files, mode, dropped, preset = 0, format = TOWARDS_FORMATS[0], reads = BY_EXTENSION) =>
      run({ plan: files, mode, dropped, preset, format, reads, fromFormat: PAGE_MODES.fromFormat }, []),
    // file: a File or Blob, which the worker reads as the engine asks.
    convertFile: (file, job, onPercent) => run({ ...job, file }, [], onPercent),
    convertSamples: (planes, job, onPercent) => run({ ...job, planes }, planes, onPercent),
    // Stops whatever runs, its jobs rejected with Cancelled, and starts afresh.
    cancel() {
      worker.terminate();
      for (const job of jobs.values()) job.reject(new Cancelled());
      jobs.clear();
      spawn();
    },
  };
}
