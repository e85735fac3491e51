// @ts-check
// The page's worker: the command line's batch, compiled to WebAssembly, over
// the file the page hands it. It runs the same module the page loaded: its
// source is the page's module script followed by this file.
"use strict";

// About this much of the file is worked through between two returns to the
// worker's loop: a few tens of milliseconds.
const StepBytes = 2 << 20;

self.onmessage = async (/** @type {MessageEvent<RunRequest>} */ event) => {
  const { file, encoding, chunkBytes } = event.data;
  const module = await createIppatsumaru({ instantiateWasm: instantiateIppatsumaru });
  const reader = new FileReaderSync();
  let offset = 0;
  module.readChunk = (pointer, size) => {
    const n = Math.min(size, chunkBytes, file.size - offset);
    if (n <= 0) return 0;
    let bytes;
    try {
      bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + n)));
    } catch (e) {
      return -1;  // the file changed or went away: the batch says so
    }
    module.HEAPU8.set(bytes, pointer);
    offset += n;
    return n;
  };
  module.rewindFile = () => { offset = 0; return 1; };
  // The result is gathered in one reused block and copied into a Blob of
  // its own every few megabytes: the browser keeps Blobs outside the
  // worker's heap, and no garbage piles up, so memory stays flat. The
  // download joins the pieces once, at the end.
  /** @type {Blob[]} */
  const pieces = [];
  const block = new Uint8Array(8 << 20);
  let used = 0;
  const flushBlock = () => {
    if (used === 0) return;
    pieces.push(new Blob([block.subarray(0, used)]));
    used = 0;
  };
  module.writeChunk = (pointer, size) => {
    for (let from = pointer, left = size; left > 0;) {
      const n = Math.min(left, block.length - used);
      block.set(module.HEAPU8.subarray(from, from + n), used);
      used += n;
      from += n;
      left -= n;
      if (used === block.length) flushBlock();
    }
  };
  // How far the work has got, by the bytes the engine has taken in: told
  // every 100 ms or every 1 % at most, so the bar moves smoothly and the
  // page is not flooded.
  // A new phase starts again from the file's first byte and is told at once.
  let toldAt = 0;
  let toldShare = -1;
  let toldPhase = -1;
  module.progress = (phase, records, bytes, total) => {
    const size = total >= 0 ? total : file.size;
    const share = size > 0 ? bytes / size : 1;
    const now = performance.now();
    if (phase === toldPhase && now - toldAt < 100 && share - toldShare < 0.01) return;
    toldAt = now;
    toldShare = share;
    toldPhase = phase;
    /** @type {ProgressMessage} */
    const message = { type: "progress", phase: phase === 0 ? "sniffing" : "running", records, bytes, size };
    self.postMessage(message);
  };
  // The run goes a step at a time, the worker's own loop between steps
  // (a message to itself, which no timer delays): 中止 ends it at once.
  const yieldToLoop = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = resolve;
    channel.port2.postMessage(null);
  });
  // A workbook is read whole once, so that the run reads one version of
  // it however the file changes on disk, and read where its parts lie.
  const head = new Uint8Array(reader.readAsArrayBuffer(file.slice(0, 8)));
  if (module.isWorkbook(head)) {
    /** @type {Uint8Array | null} */
    let held;
    try {
      held = new Uint8Array(reader.readAsArrayBuffer(file));
    } catch (e) {
      held = null;
    }
    const bytes = held;
    module.readAt = (pointer, at, size) => {
      if (bytes === null) return -1;
      const n = Math.max(0, Math.min(size, bytes.length - at));
      module.HEAPU8.set(bytes.subarray(at, at + n), pointer);
      return n;
    };
    const book = new module.WebWorkbook(bytes === null ? 0 : bytes.length, file.name, 500);
    while (!book.step(StepBytes)) await yieldToLoop();
    /** @type {BatchReport} */
    const report = JSON.parse(book.report());
    const macros = /\.xlsm$/i.test(file.name);
    const type = macros ? "application/vnd.ms-excel.sheet.macroEnabled.12"
      : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    const output = report.refused ? null : new Blob([book.output().slice()], { type });
    book.delete();
    /** @type {DoneMessage} */
    const done = { type: "done", report, output, name: module.resultName(file.name, true) };
    self.postMessage(done);
    return;
  }
  const run = new module.WebBatch(encoding, 500, chunkBytes);
  while (!run.step(StepBytes)) await yieldToLoop();
  /** @type {BatchReport} */
  const report = JSON.parse(run.report());
  run.delete();
  flushBlock();
  /** @type {DoneMessage} */
  const done = { type: "done", report, output: report.refused || report.changed ? null : new Blob(pieces, { type: "text/csv" }),
    name: module.resultName(file.name, false) };
  self.postMessage(done);
};
