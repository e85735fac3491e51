// @ts-check
// A month of visits at once: the command line's batch, compiled to
// WebAssembly, runs in a worker over the picked or dropped file; nothing
// leaves the PC.
"use strict";

(function () {
  const picker = /** @type {HTMLInputElement} */ (byId("batch-file"));
  const zone = byId("drop-zone");
  const encodingChoice = /** @type {HTMLSelectElement} */ (byId("batch-encoding"));
  const running = byId("batch-running");
  const progressBar = /** @type {HTMLProgressElement} */ (byId("batch-progress"));
  const count = byId("batch-count");
  const cancel = byId("batch-cancel");
  const result = byId("batch-result");
  const status = byId("batch-status");
  const moduleScript = /** @type {HTMLScriptElement} */ (document.scripts[0]);
  // The month file's words, from the engine, once its module is there.
  /** @type {BatchWords | null} */
  let words = null;
  /** @type {IppatsumaruModule | null} */
  let engine = null;
  // Each read of a file costs Chromium milliseconds whatever its size: the
  // worker reads it in large pieces.
  const ReadBytes = 16 << 20;
  /** @type {Worker | null} */
  let worker = null;
  /** @type {string | null} */
  let workerUrl = null;
  /** @type {File | null} */
  let lastFile = null;        // read again when the encoding changes
  /** @type {string | null} */
  let downloadUrl = null;
  let notDownloaded = false;  // a result on screen nobody has saved yet

  // The worker runs the same module the page loaded: the page's own module
  // script, then the worker's.
  function workerSource() { return moduleScript.text + "\n" + IPPATSUMARU_WORKER_SOURCE; }

  function finishRun() {
    if (worker) worker.terminate();
    worker = null;
    running.hidden = true;
    picker.disabled = false;
  }

  // The result of the run before goes the moment another begins: it must
  // never pass for the new one.
  function clearResult() {
    result.replaceChildren();
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = null;
    notDownloaded = false;
  }

  function paragraph(/** @type {string} */ text, /** @type {string} */ className = "") {
    const p = document.createElement("p");
    p.textContent = text;
    if (className) p.className = className;
    return p;
  }

  function showOnly(/** @type {string} */ text, /** @type {string} */ className = "") {
    clearResult();
    result.append(paragraph(text, className));
  }

  function announce(/** @type {string} */ text) { status.textContent = text; }

  function run(/** @type {File} */ file) {
    finishRun();
    clearResult();
    lastFile = file;
    if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource()], { type: "text/javascript" }));
    const w = new Worker(workerUrl);
    worker = w;
    running.hidden = false;
    picker.disabled = true;
    progressBar.value = 0;
    count.textContent = said().reading;
    announce(wording().startedWords(file.name));
    w.onmessage = (/** @type {MessageEvent<WorkerMessage>} */ event) => {
      const m = event.data;
      if (m.type === "progress") {
        progressBar.value = m.size > 0 ? Math.min(1, m.bytes / m.size) : 1;
        count.textContent = wording().progressWords(m.phase === "sniffing" ? 0 : 1, m.records, m.bytes, m.size);
        return;
      }
      finishRun();
      if (!m.report.refused) {
        progressBar.value = 1;
        count.textContent = m.report.progress;
      }
      report(file, m);
    };
    w.onerror = (event) => {
      event.preventDefault();
      finishRun();
      showOnly(said().workerFailed, "error");
      announce(said().workerFailed);
    };
    /** @type {RunRequest} */
    const request = { file, encoding: encodingChoice.value, chunkBytes: window.ippatsumaruChunkBytes || ReadBytes };
    w.postMessage(request);
  }

  // The batch's own words, as the engine wrote them.
  function report(/** @type {File} */ file, /** @type {DoneMessage} */ m) {
    const r = m.report;
    if (r.refused || r.changed || m.output === null) {
      showOnly(r.failure, "error");
      announce(wording().finishedWords(file.name) + r.failure);
      return;
    }
    /** @type {HTMLElement[]} */
    const parts = [paragraph(r.readAs), ...r.summary.map((line) => paragraph(line))];
    if (r.errorLines.length > 0) {
      const list = document.createElement("ul");
      for (const line of r.errorLines) {
        const item = document.createElement("li");
        item.textContent = line;
        list.append(item);
      }
      parts.push(paragraph(said().firstErrors, "error"), list);
    }
    const name = m.name;
    const link = document.createElement("a");
    link.id = "batch-download";
    link.download = name;
    link.textContent = wording().downloadWords(name);
    downloadUrl = link.href = URL.createObjectURL(m.output);
    Object.assign(link, { ippatsumaruOutput: m.output });  // what the download holds, for the page's tests
    link.addEventListener("click", () => { notDownloaded = false; });
    const line = document.createElement("p");
    line.append(link);
    parts.push(line);
    result.replaceChildren(...parts);
    notDownloaded = true;
    announce(wording().finishedWords(file.name) + r.summary[0]);
  }

  /** The words, which every path here comes after: a file is taken once the engine is there. */
  function said() {
    if (words === null) throw new Error("the month file's words are not there yet");
    return words;
  }
  /** The engine that words what a run came to. */
  function wording() {
    if (engine === null) throw new Error("the engine is not there yet");
    return engine;
  }

  // A file given before the engine is there waits for it.
  function offer(/** @type {File[]} */ files) { pageModule().then(() => offerNow(files)); }

  function offerNow(/** @type {File[]} */ files) {
    if (worker) {
      // The run in progress goes on; the user hears why nothing started.
      result.replaceChildren(paragraph(said().busy, "error"));
      announce(said().busy);
      return;
    }
    // A result not yet saved is not thrown away unasked: キャンセル keeps it.
    if (notDownloaded && !window.confirm(said().confirmLeave)) return;
    if (files.length !== 1) {
      showOnly(said().oneFileAtATime, "error");
      announce(said().oneFileAtATime);
      return;
    }
    run(files[0]);
  }

  // The section's words, the template and the table of columns, from the
  // engine itself.
  pageModule().then((module) => {
    words = /** @type {BatchWords} */ (JSON.parse(module.batchWords()));
    engine = module;
    leaving.question = words.confirmLeave;
    byId("batch-title").textContent = words.title;
    byId("batch-encoding-caption").textContent = words.encodingCaption;
    const encodings = words.encodings;
    [...encodingChoice.options].forEach((option, i) => { option.textContent = encodings[i]; });
    cancel.textContent = words.cancel;
    /** @type {ColumnGuideRow[]} */
    const rows = JSON.parse(module.columnGuide());
    const body = byId("batch-columns").querySelector("tbody");
    for (const row of rows) {
      const tr = document.createElement("tr");
      const name = document.createElement("th");
      name.scope = "row";
      name.textContent = row.japanese;
      tr.append(name);
      for (const text of [row.english, row.values, row.example]) {
        const cell = document.createElement("td");
        cell.textContent = text;
        tr.append(cell);
      }
      if (body) body.append(tr);
    }
    for (const [id, encoding] of /** @type {const} */ ([["template-utf8", "utf-8"], ["template-cp932", "cp932"]])) {
      const link = /** @type {HTMLAnchorElement} */ (byId(id));
      const bytes = module.batchTemplate(encoding);
      link.download = module.templateName(encoding);
      link.href = URL.createObjectURL(new Blob([bytes], { type: "text/csv" }));
      Object.assign(link, { ippatsumaruOutput: new Blob([bytes]) });  // what the download holds, for the page's tests
    }
  });

  picker.addEventListener("change", () => {
    const files = [...(picker.files || [])];
    // Picking the same file again, changed or not, is a new run.
    picker.value = "";
    if (files.length > 0) offer(files);
  });
  // A different encoding is a different reading of the same file: the
  // result read the other way is the one being replaced.
  encodingChoice.addEventListener("change", () => { if (lastFile && !worker) run(lastFile); });
  zone.addEventListener("dragover", (e) => { e.preventDefault(); zone.classList.add("over"); });
  zone.addEventListener("dragleave", () => zone.classList.remove("over"));
  zone.addEventListener("drop", (e) => {
    e.preventDefault();
    zone.classList.remove("over");
    offer([...(e.dataTransfer ? e.dataTransfer.files : [])]);
  });
  cancel.addEventListener("click", () => {
    if (!worker) return;
    finishRun();
    showOnly(said().cancelled);
    announce(said().cancelled);
  });

  // Closing the page would throw away a run in progress or a result not yet
  // saved.
  leaving.pending = () => worker !== null || notDownloaded;
  window.addEventListener("beforeunload", (e) => {
    if (leaving.confirmed || !leaving.pending()) return;
    e.preventDefault();
    e.returnValue = "";
  });
})();
