// The window in a browser: controls are built from the form's description
// and drawn from the model's state; every user action goes to the model.
"use strict";

// Every text of the page's own, in one place; the form's texts come from its
// description and the batch's from its engine.
const TEXT = {
  version: (version) => "バージョン " + version,
  noAddition: "なし",
  searchResult: (code, name, units) =>
    "検索結果：サービスコード " + (code || "（なし）") + "、サービス名称 " + name + "、単位数 " + units,
  confirmClose: "まとめて検索が処理中か、その結果をまだダウンロードしていません。画面を閉じてもよろしいですか？",
  reading: "読み込み中…",
  progress: (records, percent) => records + " 件処理済み（" + percent + "%）",
  started: (name) => name + " の処理を始めました。",
  finished: (name) => name + " の処理が終わりました。",
  readAs: (encoding) => "文字コード " + (encoding === "cp932" ? "Shift_JIS (CP932)" : "UTF-8") + " として読み込みました。",
  firstErrors: "最初のエラー：",
  errorAt: (record, line, message) => record + " 件目（" + line + " 行目）：" + message,
  download: (name) => name + " をダウンロード",
  cancelled: "中止しました。結果のファイルは作っていません。",
  workerFailed: "ファイルを最後まで読めませんでした。ファイルが大きすぎるか、読み取れない場所にあります。",
  oneFileAtATime: "ファイルは 1 つずつドロップしてください。",
  busy: "前のファイルを処理しています。終わるのを待つか、中止してから選び直してください。",
};

// Whether leaving the page would lose a batch run or a result not yet saved:
// the batch below answers, the close button and the browser both ask.
const leaving = { pending: () => false, confirmed: false };

// The module's bytes are a constant of the page; instantiated synchronously
// where the browser allows it (Firefox, a worker), else asynchronously.
function instantiateIppatsumaru(imports, receive) {
  const text = atob(IPPATSUMARU_WASM_BASE64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  try {
    receive(new WebAssembly.Instance(new WebAssembly.Module(bytes), imports));
  } catch (e) {
    WebAssembly.instantiate(bytes, imports).then((result) => receive(result.instance));
  }
  return {};
}

(async function () {
  const module = await createIppatsumaru({ instantiateWasm: instantiateIppatsumaru });
  const desc = JSON.parse(module.description());
  const formElement = document.getElementById("Form1");
  const warningDialog = document.getElementById("warning");
  const warningText = document.getElementById("warning-text");
  const warningOk = document.getElementById("warning-ok");

  // The user's regional separators, as the window reads them from the system.
  const parts = new Intl.NumberFormat(undefined).formatToParts(12345.6);
  const separator = (type, fallback) => (parts.find((p) => p.type === type) || { value: fallback }).value;
  const thousands = separator("group", ",");
  const decimal = separator("decimal", ".");

  let form = null;
  let state = null;
  const controls = {};  // name -> element that stands for the control
  const specs = {};
  let popup = null;     // the open list: { name, element, current }

  document.title = desc.window.caption;
  formElement.setAttribute("aria-label", desc.window.caption);
  formElement.style.width = desc.window.clientWidth + "px";
  formElement.style.background = desc.window.background;
  document.getElementById("version").textContent = TEXT.version(desc.version);

  // One CSS class per font of the table: Windows faces first, then Debian's.
  // None of these faces has a bold design; each browser makes one up, and
  // Firefox's is barely heavier than regular. The page draws the same outline
  // stroke in every browser instead, as heavy as Chromium's own bold.
  const boldStroke = "font-weight: bold; font-synthesis: none; -webkit-text-stroke: 0.0375em currentColor;";
  const style = document.createElement("style");
  style.textContent = Object.entries(desc.fonts).map(([id, f]) =>
    `.f${id} { font-family: ${f.faces.map((face) => JSON.stringify(face)).join(", ")}, ${f.generic};` +
    ` font-size: ${f.pixels}px; ${f.bold ? boldStroke : "font-weight: normal;"} color: ${f.colour}; }`).join("\n");
  document.head.appendChild(style);
  formElement.classList.add("f" + desc.window.font);

  const crlf = (text) => text.replace(/\r\n/g, "\n");

  function place(element, rect) {
    element.style.left = rect.left + "px";
    element.style.top = rect.top + "px";
    element.style.width = rect.width + "px";
    element.style.height = rect.height + "px";
  }

  function build(c) {
    const parent = c.parent ? controls[c.parent] : formElement;
    let element;
    switch (c.kind) {
      case "label":
        element = document.createElement("div");
        element.className = "ctl label" + (c.wordWrap ? "" : " nowrap");
        break;
      case "panel":
        element = document.createElement("div");
        element.className = "ctl panel";
        // A panel with a name is a group; one without is only a frame.
        if (c.accessibleName) element.setAttribute("role", "group");
        break;
      case "list": {
        element = document.createElement("div");
        element.className = "ctl list";
        element.setAttribute("role", "combobox");
        element.setAttribute("aria-haspopup", "listbox");
        element.setAttribute("aria-expanded", "false");
        element.innerHTML = '<span class="value"></span><span class="none">' + TEXT.noAddition +
          '</span><span class="arrow" aria-hidden="true">▼</span>';
        element.addEventListener("mousedown", (e) => { e.preventDefault(); element.focus(); togglePopup(c.name); });
        element.addEventListener("keydown", (e) => listKey(c.name, e));
        break;
      }
      case "tick": {
        element = document.createElement("label");
        element.className = "ctl tick";
        const box = document.createElement("input");
        box.type = "checkbox";
        box.id = c.name + "-box";
        const caption = document.createElement("span");
        caption.textContent = c.caption;
        element.append(box, caption);
        box.addEventListener("change", () => act(() => form.setTick(c.name, box.checked)));
        break;
      }
      case "button": {
        element = document.createElement("div");
        element.className = "ctl button";
        element.setAttribute("role", "button");
        element.title = c.toolTip;
        const p = desc.buttonPicture;
        const picture = document.createElement("div");
        picture.className = "picture f" + p.font;
        Object.assign(picture.style, {
          width: p.width + "px", height: p.height + "px", background: c.background, color: p.text,
          fontSize: p.textPixels + "px", borderTopColor: p.edge, borderLeftColor: p.edge,
          borderBottomColor: "transparent", borderRightColor: "transparent", backgroundClip: "padding-box",
        });
        picture.textContent = c.caption;
        element.appendChild(picture);
        element.addEventListener("click", () => (c.role === "search" ? act(() => (form.search(), true)) : closeWindow()));
        break;
      }
      case "labelledEdit":
      case "numericEdit": {
        if (c.role === "contact") {
          element = document.createElement("a");
          element.className = "ctl mail";
          element.href = c.caption;
          element.textContent = c.caption;
          break;
        }
        element = document.createElement("input");
        element.type = "text";
        element.className = "ctl edit " + c.border;
        element.readOnly = c.readOnly;
        element.autocomplete = "off";
        element.spellcheck = false;
        if (c.maxLength > 0) element.maxLength = c.maxLength;
        element.style.textAlign = c.alignment;
        if (c.background) element.style.background = c.background;
        if (c.role === "minutes") minutesBox(element, c);
        if (c.kind === "labelledEdit") {
          const caption = document.createElement("div");
          caption.className = "ctl label nowrap f" + c.editCaptionFont;
          caption.textContent = c.editCaption;
          caption.id = c.name + "-caption";
          place(caption, { left: c.rect.left, top: c.rect.top - c.editCaptionSpacing - c.editCaptionHeight,
                           width: c.editCaptionWidth, height: c.editCaptionHeight });
          parent.appendChild(caption);
        }
        break;
      }
    }
    element.id = c.name;
    element.classList.add("f" + c.font);
    if (c.kind !== "button" && c.kind !== "label" && c.background && c.kind !== "numericEdit" &&
        c.kind !== "labelledEdit") element.style.background = c.background;
    // A label's own text is its name; other controls are named for their caption.
    if (c.accessibleName && c.kind !== "label") element.setAttribute("aria-label", c.accessibleName);
    place(element, c.rect);
    element.style.zIndex = String(desc.controls.indexOf(c) + (c.kind === "label" || c.kind === "button" ? 0 : 100));
    parent.appendChild(element);
    controls[c.name] = element;
    specs[c.name] = c;
  }

  // The minutes box: every typed character through the model's key filter.
  function minutesBox(box, c) {
    let composing = null;
    const type = (codePoint, ctrl, alt) => {
      const r = JSON.parse(module.typeCharacter(box.value, box.selectionStart, box.selectionEnd, codePoint,
                                                c.maxLength, ctrl, alt));
      box.value = r.text;
      box.setSelectionRange(r.start, r.end);
      return r.role;
    };
    box.addEventListener("keydown", (e) => {
      if (e.isComposing || e.key === "Process") return;
      if (e.key === "Enter" || e.key === "Escape" || e.key === "Tab") return;  // the window's keys
      const ctrl = e.ctrlKey || e.metaKey;
      if (e.key === "Backspace" || [...e.key].length === 1) {
        if (ctrl && (e.key === "c" || e.key === "C" || e.key === "x" || e.key === "v" || e.key === "z")) {
          // The box's own shortcuts are control characters the filter drops.
          e.preventDefault();
          return;
        }
        e.preventDefault();
        type(e.key === "Backspace" ? 8 : e.key.codePointAt(0), ctrl, e.altKey);
        act(() => form.setMinutes(box.value));
      }
    });
    // Text from the clipboard or the menu is not typed text: not filtered.
    box.addEventListener("input", (e) => { if (!e.isComposing && composing === null) act(() => form.setMinutes(box.value)); });
    // An input method cannot be switched off here: what it commits is typed,
    // its full-width digits as ASCII digits.
    box.addEventListener("compositionstart", () => {
      composing = { value: box.value, start: box.selectionStart, end: box.selectionEnd };
    });
    box.addEventListener("compositionend", (e) => {
      if (composing === null) return;
      box.value = composing.value;
      box.setSelectionRange(composing.start, composing.end);
      composing = null;
      for (const ch of e.data || "") {
        const code = ch.codePointAt(0);
        type(code >= 0xff10 && code <= 0xff19 ? code - 0xff10 + 0x30 : code, false, false);
      }
      act(() => form.setMinutes(box.value));
    });
  }

  function closeWindow() {
    // A page with one history entry may close itself; otherwise the form
    // goes back to its start. Closing never throws away a batch result not
    // yet downloaded, nor one still running, without asking.
    if (window.history.length <= 1) {
      if (leaving.pending() && !window.confirm(TEXT.confirmClose)) return;
      leaving.confirmed = true;  // asked once is enough
      window.close();
      return;
    }
    start();
  }

  // Lists report the same item picked again, as the window's lists do.
  function togglePopup(name) {
    if (popup && popup.name === name) { closePopup(); return; }
    openPopup(name);
  }

  function openPopup(name) {
    closePopup();
    const element = controls[name];
    const items = state.controls[name].items;
    if (items.length === 0) return;
    const list = document.createElement("ul");
    list.className = "popup f" + specs[name].font;
    list.setAttribute("role", "listbox");
    list.id = name + "-popup";
    list.setAttribute("aria-label", specs[name].accessibleName);
    items.forEach((item, index) => {
      const li = document.createElement("li");
      li.setAttribute("role", "option");
      li.id = name + "-option-" + index;
      li.textContent = item;
      if (item === "") li.setAttribute("aria-label", TEXT.noAddition);
      li.style.height = li.style.lineHeight = desc.window.listItemHeight + "px";
      li.addEventListener("mousedown", (e) => e.preventDefault());
      li.addEventListener("click", () => { closePopup(); act(() => form.pick(name, index)); });
      li.addEventListener("mousemove", () => highlight(index));
      list.appendChild(li);
    });
    // Like the window's drop-down list it may reach past the window's lower
    // edge; it opens above its box only where the screen ends below.
    const box = element.getBoundingClientRect();
    Object.assign(list.style, { left: (box.left + window.scrollX) + "px", width: box.width + "px" });
    document.body.appendChild(list);
    const height = list.offsetHeight;
    const above = box.bottom + height > window.innerHeight && box.top - height >= 0;
    list.style.top = ((above ? box.top - height : box.bottom) + window.scrollY) + "px";
    list.classList.toggle("above", above);
    element.setAttribute("aria-expanded", "true");
    element.setAttribute("aria-controls", list.id);
    popup = { name, element: list, current: Math.max(0, state.controls[name].selection) };
    highlight(popup.current);
  }

  function highlight(index) {
    if (!popup) return;
    popup.current = index;
    [...popup.element.children].forEach((li, i) => li.classList.toggle("current", i === index));
    controls[popup.name].setAttribute("aria-activedescendant", popup.name + "-option-" + index);
  }

  function closePopup() {
    if (!popup) return;
    controls[popup.name].setAttribute("aria-expanded", "false");
    controls[popup.name].removeAttribute("aria-activedescendant");
    popup.element.remove();
    popup = null;
  }

  function listKey(name, e) {
    const open = popup && popup.name === name;
    if ((e.altKey && e.key === "ArrowDown") || e.key === "F4") {
      e.preventDefault();
      togglePopup(name);
      return;
    }
    if (open) {
      const next = module.openListIndexAfterKey(popup.current, popup.element.children.length, e.key);
      if (next !== -2) {
        e.preventDefault();
        highlight(next);
      } else if (e.key === "Enter") {
        e.preventDefault();
        e.stopPropagation();  // an open list keeps Enter for picking
        const index = popup.current;
        closePopup();
        act(() => form.pick(name, index));
      } else if (e.key === "Escape" || e.key === "Tab") {
        closePopup();
      }
      return;
    }
    const current = state.controls[name].selection;
    const next = module.listIndexAfterKey(current, state.controls[name].items.length, e.key);
    if (e.key === "ArrowDown" || e.key === "ArrowUp" || e.key === "Home" || e.key === "End") {
      e.preventDefault();
      if (next !== -2) act(() => form.pick(name, next));
    }
  }

  // Enter searches from anywhere in the window; the browser keeps F5. Tab
  // walks the controls on screen in the window's order and wraps round, as
  // inside a window.
  formElement.addEventListener("keydown", (e) => {
    if (warningDialog.open) return;
    if (e.key === "Tab" && !e.ctrlKey && !e.altKey) {
      closePopup();
      // The form is one part of the page: at its first or last control the
      // browser takes the focus on, out of it.
      const next = form.nextInTabOrder(e.shiftKey, false);
      if (next === "") return;
      e.preventDefault();
      focusControl(next);
      if (specs[next].selectsAllOnTab) controls[next].select();
      return;
    }
    if (module.keySearches(e.key, popup !== null)) {
      e.preventDefault();
      act(() => (form.search(), true));
    }
  });
  formElement.addEventListener("focusin", (e) => {
    const control = e.target.closest(".ctl[id]");
    const name = control && specs[control.id] ? control.id : null;
    if (name && !applying) {
      form.focus(name);
      state.focus = JSON.parse(form.state()).focus;
      rove();
    }
  });
  document.addEventListener("mousedown", (e) => {
    if (popup && !popup.element.contains(e.target) && e.target !== controls[popup.name] &&
        !controls[popup.name].contains(e.target)) closePopup();
  });

  let applying = false;
  function apply() {
    applying = true;
    state = JSON.parse(form.state());
    formElement.style.height = (state.height - desc.window.frameAllowance) + "px";
    const order = state.tabOrder;
    for (const c of desc.controls) {
      const element = controls[c.name];
      const s = state.controls[c.name];
      element.style.top = s.top + "px";
      element.style.display = s.visible ? "" : "none";
      if (c.kind === "labelledEdit") {
        const caption = document.getElementById(c.name + "-caption");
        caption.style.top = (s.top - c.editCaptionSpacing - c.editCaptionHeight) + "px";
        caption.style.display = element.style.display;
      }
      // Only controls on screen take the focus, in the window's Tab order.
      if (c.tabIndex >= 0 && c.kind !== "panel") {
        const focusTarget = focusTargetOf(c.name);
        if (order.includes(c.name)) focusTarget.removeAttribute("aria-hidden");
        else focusTarget.setAttribute("aria-hidden", "true");
      }
      if (c.kind === "label") element.textContent = crlf(s.text);
      if (c.kind === "list") {
        const shown = s.selection >= 0 ? s.items[s.selection] : "";
        element.querySelector(".value").textContent = shown;
        element.classList.toggle("empty-item", s.selection >= 0 && shown === "");
        element.dataset.selection = String(s.selection);
        element.dataset.items = JSON.stringify(s.items);
      }
      if (c.kind === "tick") element.querySelector("input").checked = s.ticked;
      if ((c.kind === "labelledEdit" || c.kind === "numericEdit") && c.role !== "contact" &&
          element.value !== s.text) element.value = s.text;
    }
    rove();
    if (popup && !state.controls[popup.name].seen) closePopup();
    if (state.focus && !warningDialog.open) focusControl(state.focus);
    applying = false;
  }

  const focusTargetOf = (name) => (specs[name].kind === "tick" ? controls[name].querySelector("input") : controls[name]);

  function focusControl(name) {
    const target = focusTargetOf(name);
    if (document.activeElement !== target) target.focus();
  }

  // The page's Tab comes into the form at the control the model has the
  // focus on, the one stop of the form in the page's order; the form's own
  // Tab walks the others.
  function rove() {
    const at = state.focus || state.tabOrder[0];
    for (const c of desc.controls) {
      if (c.tabIndex >= 0 && c.kind !== "panel") focusTargetOf(c.name).tabIndex = c.name === at ? 0 : -1;
    }
  }

  // A screen reader hears each result as it comes.
  const resultStatus = document.getElementById("result-status");
  function announceResult() {
    const code = controls.txtCode.value, name = controls.txtName.value, units = controls.txtTanka.value;
    if (name !== "") resultStatus.textContent = TEXT.searchResult(code, name, units);
  }

  function act(operation) {
    if (warningDialog.open) return;
    const before = state ? [state.controls.txtCode.text, state.controls.txtName.text, state.controls.txtTanka.text] : [];
    const searched = operation();
    apply();
    if (searched && state.warning === null) announceResult();
    if (state.warning !== null) showWarning(state.warning);
    return before;
  }

  function showWarning(text) {
    warningText.textContent = crlf(text);
    warningDialog.showModal();
    // Where the window puts it: 50 pixels left of and above the centre of
    // the window's frame; centred when that would leave the viewport.
    const box = formElement.getBoundingClientRect();
    const w = warningDialog.offsetWidth;
    const h = warningDialog.offsetHeight;
    let x = box.left + box.width / 2 - desc.window.warningOffset;
    let y = box.top + (box.height + desc.window.frameAllowance) / 2 - desc.window.frameAllowance - desc.window.warningOffset;
    if (x < 0 || x + w > window.innerWidth) x = (window.innerWidth - w) / 2;
    if (y < 0 || y + h > window.innerHeight) y = (window.innerHeight - h) / 2;
    warningDialog.style.left = Math.round(x) + "px";
    warningDialog.style.top = Math.round(y) + "px";
    warningOk.focus();
  }

  function closeWarning(e) {
    if (e) e.preventDefault();
    if (!warningDialog.open) return;
    warningDialog.close();
    form.acknowledge();
    apply();  // the focus returns where the model has it
    if (state.warning !== null) showWarning(state.warning);
  }
  warningOk.addEventListener("click", closeWarning);
  warningDialog.addEventListener("cancel", closeWarning);  // Escape
  warningDialog.addEventListener("keydown", (e) => { if (e.key === "Enter") closeWarning(e); });

  function start() {
    closePopup();
    if (form) form.delete();
    form = new module.WebForm(thousands, decimal);
    form.formShow();
    apply();
  }

  for (const c of desc.controls) build(c);
  start();
  // For the benchmark: the time from navigation until the form takes a click.
  window.ippatsumaruReadyMs = performance.now();
  document.body.dataset.ready = "true";
})();

// A month of visits at once: the command line's batch, compiled to
// WebAssembly, runs in a worker over the dropped file; nothing leaves the PC.
(function () {
  const picker = document.getElementById("batch-file");
  const zone = document.getElementById("drop-zone");
  const encodingChoice = document.getElementById("batch-encoding");
  const running = document.getElementById("batch-running");
  const progressBar = document.getElementById("batch-progress");
  const count = document.getElementById("batch-count");
  const cancel = document.getElementById("batch-cancel");
  const result = document.getElementById("batch-result");
  const status = document.getElementById("batch-status");
  // Each read of a file costs Chromium milliseconds whatever its size: the
  // worker reads it in large pieces.
  const ReadBytes = 16 << 20;
  let worker = null;
  let workerUrl = null;
  let lastFile = null;        // read again when the encoding changes
  let downloadUrl = null;
  let notDownloaded = false;  // a result on screen nobody has saved yet

  // The worker runs the same module the page loaded, from its own source.
  function workerSource() {
    return "var _scriptDir;\nconst IPPATSUMARU_WASM_BASE64 = " + JSON.stringify(IPPATSUMARU_WASM_BASE64) + ";\n" +
      instantiateIppatsumaru.toString() + "\nvar createIppatsumaru = " + createIppatsumaru.toString() + ";\n(" +
      workerMain.toString() + ")();";
  }

  function workerMain() {
    self.onmessage = async (event) => {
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
      module.progress = (records) =>
        self.postMessage({ type: "progress", records, bytes: offset, size: file.size });
      const report = JSON.parse(module.runBatch(encoding, 2000, chunkBytes));
      flushBlock();
      const result = report.status === 2 ? null : new Blob(pieces, { type: "text/csv" });
      self.postMessage({ type: "done", report, output: result });
    };
  }

  function outputName(name) {
    const dot = name.lastIndexOf(".");
    return dot > 0 ? name.slice(0, dot) + "-codes" + name.slice(dot) : name + "-codes.csv";
  }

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

  function paragraph(text, className) {
    const p = document.createElement("p");
    p.textContent = text;
    if (className) p.className = className;
    return p;
  }

  function showOnly(text, className) {
    clearResult();
    result.append(paragraph(text, className));
  }

  function announce(text) { status.textContent = text; }

  function run(file) {
    finishRun();
    clearResult();
    lastFile = file;
    if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([workerSource()], { type: "text/javascript" }));
    worker = new Worker(workerUrl);
    running.hidden = false;
    picker.disabled = true;
    progressBar.value = 0;
    count.textContent = TEXT.reading;
    announce(TEXT.started(file.name));
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.type === "progress") {
        const share = m.size > 0 ? m.bytes / m.size : 1;
        progressBar.value = share;
        count.textContent = TEXT.progress(m.records, Math.floor(share * 100));
        return;
      }
      finishRun();
      report(file, m);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finishRun();
      showOnly(TEXT.workerFailed, "error");
      announce(TEXT.workerFailed);
    };
    worker.postMessage({ file, encoding: encodingChoice.value, chunkBytes: window.ippatsumaruChunkBytes || ReadBytes });
  }

  // The batch's own words, as the engine wrote them.
  function report(file, m) {
    const r = m.report;
    if (r.status === 2) {
      showOnly(r.failure, "error");
      announce(TEXT.finished(file.name) + r.failure);
      return;
    }
    const parts = [paragraph(TEXT.readAs(r.encoding)), ...r.summary.map((line) => paragraph(line))];
    if (r.firstErrors.length > 0) {
      const list = document.createElement("ul");
      for (const e of r.firstErrors) {
        const item = document.createElement("li");
        item.textContent = TEXT.errorAt(e.record, e.line, e.message);
        list.append(item);
      }
      parts.push(paragraph(TEXT.firstErrors, "error"), list);
    }
    const name = outputName(file.name);
    const link = document.createElement("a");
    link.id = "batch-download";
    link.download = name;
    link.textContent = TEXT.download(name);
    downloadUrl = link.href = URL.createObjectURL(m.output);
    link.ippatsumaruOutput = m.output;  // what the download holds, for the page's tests
    link.addEventListener("click", () => { notDownloaded = false; });
    const line = document.createElement("p");
    line.append(link);
    parts.push(line);
    result.replaceChildren(...parts);
    notDownloaded = true;
    announce(TEXT.finished(file.name) + r.summary[0]);
  }

  function offer(files) {
    if (worker) {
      // The run in progress goes on; the user hears why nothing started.
      result.replaceChildren(paragraph(TEXT.busy, "error"));
      announce(TEXT.busy);
      return;
    }
    if (files.length !== 1) {
      showOnly(TEXT.oneFileAtATime, "error");
      announce(TEXT.oneFileAtATime);
      return;
    }
    run(files[0]);
  }

  picker.addEventListener("change", () => {
    const files = [...picker.files];
    // Picking the same file again, changed or not, is a new run.
    picker.value = "";
    if (files.length > 0) offer(files);
  });
  // A different encoding is a different reading of the same file.
  encodingChoice.addEventListener("change", () => { if (lastFile) run(lastFile); });
  zone.addEventListener("dragover", (e) => { e.preventDefault(); zone.classList.add("over"); });
  zone.addEventListener("dragleave", () => zone.classList.remove("over"));
  zone.addEventListener("drop", (e) => {
    e.preventDefault();
    zone.classList.remove("over");
    offer([...e.dataTransfer.files]);
  });
  cancel.addEventListener("click", () => {
    if (!worker) return;
    finishRun();
    showOnly(TEXT.cancelled);
    announce(TEXT.cancelled);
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
