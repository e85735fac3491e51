// @ts-check
// The window in a browser: controls are built from the form's description,
// every user action goes to the model, and each frame it answers with is
// drawn as it is. Nothing of the window's rules is decided here.
"use strict";

(async function () {
  const module = await pageModule();
  /** @type {Description} */
  const desc = JSON.parse(module.description());
  const formElement = byId("Form1");
  const warningDialog = /** @type {HTMLDialogElement} */ (byId("warning"));
  const warningText = byId("warning-text");
  const warningOk = byId("warning-ok");
  const resultStatus = byId("result-status");

  // The user's regional separators, as the window reads them from the system.
  const parts = new Intl.NumberFormat(undefined).formatToParts(12345.6);
  const separator = (/** @type {string} */ type, /** @type {string} */ fallback) =>
    (parts.find((p) => p.type === type) || { value: fallback }).value;
  const thousands = separator("group", ",");
  const decimal = separator("decimal", ".");

  /** @type {WebForm | null} */
  let form = null;
  /** @type {{ [name: string]: HTMLElement }} */
  const controls = {};
  /** @type {{ [name: string]: ControlDescription }} */
  const specs = {};
  /** @type {{ [name: string]: ControlPicture }} */
  const pictures = {};  // as last drawn
  /** @type {string | null} */
  let focus = null;
  let drawing = false;

  document.title = desc.window.caption;
  byId("page-title").textContent = desc.window.caption;
  byId("warning-caption").textContent = desc.window.warningCaption;
  document.documentElement.style.setProperty("--highlight", desc.window.highlight);
  document.documentElement.style.setProperty("--highlight-text", desc.window.highlightText);
  formElement.setAttribute("aria-label", desc.window.caption);
  formElement.style.width = desc.window.clientWidth + "px";
  formElement.style.background = desc.window.background;
  byId("version").textContent = TEXT.version(desc.version);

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

  const crlf = (/** @type {string} */ text) => text.replace(/\r\n/g, "\n");

  function place(/** @type {HTMLElement} */ element, /** @type {Rect} */ rect) {
    element.style.left = rect.left + "px";
    element.style.top = rect.top + "px";
    element.style.width = rect.width + "px";
    element.style.height = rect.height + "px";
  }

  const captionOf = (/** @type {string} */ name) => document.getElementById(name + "-caption");
  const focusTargetOf = (/** @type {string} */ name) =>
    /** @type {HTMLElement} */ (specs[name].kind === "tick" ? controls[name].querySelector("input") : controls[name]);

  function build(/** @type {ControlDescription} */ c) {
    const parent = c.parent ? controls[c.parent] : formElement;
    /** @type {HTMLElement} */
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
        const list = document.createElement("div");
        list.className = "ctl list";
        list.setAttribute("role", "combobox");
        list.setAttribute("aria-haspopup", "listbox");
        list.setAttribute("aria-expanded", "false");
        list.innerHTML = '<span class="value"></span><span class="none">' + TEXT.noAddition +
          '</span><span class="arrow" aria-hidden="true">▼</span>';
        list.addEventListener("mousedown", (e) => { e.preventDefault(); list.focus(); lists.toggle(c.name); });
        list.addEventListener("keydown", (e) => lists.key(c.name, e));
        element = list;
        break;
      }
      case "tick": {
        element = document.createElement("label");
        element.className = "ctl tick";
        const box = document.createElement("input");
        box.type = "checkbox";
        box.id = c.name + "-box";
        const caption = document.createElement("span");
        element.append(box, caption);
        box.addEventListener("change", () => act(() => /** @type {WebForm} */ (form).setTick(c.name, box.checked)));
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
          width: p.width + "px", height: p.height + "px", background: c.background || "", color: p.text,
          fontSize: p.textPixels + "px", borderTopColor: p.edge, borderLeftColor: p.edge,
          borderBottomColor: "transparent", borderRightColor: "transparent", backgroundClip: "padding-box",
        });
        element.appendChild(picture);
        element.addEventListener("click", () =>
          (c.role === "search" ? act(() => /** @type {WebForm} */ (form).search(), true) : closeWindow()));
        break;
      }
      case "labelledEdit":
      case "numericEdit": {
        if (c.role === "contact") {
          const link = document.createElement("a");
          link.className = "ctl mail";
          element = link;
          break;
        }
        const edit = document.createElement("input");
        edit.type = "text";
        edit.className = "ctl edit " + c.border;
        edit.readOnly = c.readOnly;
        edit.autocomplete = "off";
        edit.spellcheck = false;
        if (c.maxLength > 0) edit.maxLength = c.maxLength;
        edit.style.textAlign = c.alignment;
        if (c.background) edit.style.background = c.background;
        if (!c.readOnly) typedBox(edit, c);
        if (c.kind === "labelledEdit") {
          const caption = document.createElement("div");
          caption.className = "ctl label nowrap f" + c.editCaptionFont;
          caption.textContent = c.editCaption;
          caption.id = c.name + "-caption";
          parent.appendChild(caption);
        }
        element = edit;
        break;
      }
    }
    element.id = c.name;
    element.classList.add("f" + c.font);
    if (c.kind !== "button" && c.kind !== "label" && c.background && c.kind !== "numericEdit" &&
        c.kind !== "labelledEdit") element.style.background = c.background;
    // A label's own text is its name; other controls are named for their
    // caption, a tick box on the box itself (its wrapping label is none).
    const named = c.kind === "tick" ? /** @type {HTMLElement} */ (element.querySelector("input")) : element;
    if (c.accessibleName && c.kind !== "label" && c.role !== "contact") named.setAttribute("aria-label", c.accessibleName);
    parent.appendChild(element);
    controls[c.name] = element;
    specs[c.name] = c;
  }

  // A box the user types into: each key handed to the model's box rules,
  // whose answer is applied here.
  function typedBox(/** @type {HTMLInputElement} */ box, /** @type {ControlDescription} */ c) {
    /** @type {{ value: string, start: number, end: number } | null} */
    let composing = null;
    const show = (/** @type {BoxEdit} */ r) => {
      box.value = r.text;
      box.setSelectionRange(r.start, r.end);
    };
    const told = () => act(() => /** @type {WebForm} */ (form).setText(c.name, box.value));
    // The keys that type a character, as the model reads them; other keys
    // (the arrows, Home, Delete) type none.
    const NAMED = /** @type {Record<string, number>} */ ({ Backspace: 8, Tab: 9, Enter: 13, Escape: 27 });
    box.addEventListener("keydown", (e) => {
      if (e.isComposing || e.key === "Process") return;
      const codePoint = NAMED[e.key] ?? ([...e.key].length === 1 ? /** @type {number} */ (e.key.codePointAt(0)) : 0);
      /** @type {KeyAnswer} */
      const r = JSON.parse(module.answerKey(box.value, box.selectionStart || 0, box.selectionEnd || 0, codePoint,
                                            c.maxLength, e.ctrlKey || e.metaKey, e.altKey));
      if (r.action === "replace") {
        e.preventDefault();
        show(r);
        told();
      } else if (r.action === "dropped") {
        e.preventDefault();
      }
    });
    // Text from the clipboard or the menu is not typed text: not filtered.
    box.addEventListener("input", (e) => {
      if (!(/** @type {InputEvent} */ (e)).isComposing && composing === null) told();
    });
    // An input method cannot be switched off here: what it commits is typed.
    box.addEventListener("compositionstart", () => {
      composing = { value: box.value, start: box.selectionStart || 0, end: box.selectionEnd || 0 };
    });
    box.addEventListener("compositionend", (e) => {
      if (composing === null) return;
      const before = composing;
      composing = null;
      show(JSON.parse(module.typeCommitted(before.value, before.start, before.end, e.data || "", c.maxLength)));
      told();
    });
  }

  function closeWindow() {
    // A page with one history entry may close itself; otherwise the form
    // goes back to its start. Closing never throws away a batch result not
    // yet downloaded, nor one still running, without asking.
    if (window.history.length <= 1) {
      if (leaving.pending() && !window.confirm(leaving.question)) return;
      leaving.confirmed = true;  // asked once is enough
      window.close();
      return;
    }
    start();
  }

  // The form's drop-down lists, drawn by the page.
  const lists = makeListBox({ desc, module, controls, specs, pictures, form: () => form, act });

  // Tab walks the controls on screen in the window's order; at the form's
  // first or last control the browser takes the focus on, out of it. Enter
  // searches from anywhere in the window; the browser keeps F5.
  formElement.addEventListener("keydown", (e) => {
    if (warningDialog.open || !form) return;
    if (e.key === "Tab" && !e.ctrlKey && !e.altKey) {
      lists.close();
      /** @type {Frame} */
      const frame = JSON.parse(form.tab(e.shiftKey));
      draw(frame);
      if (!frame.tabbed) return;
      e.preventDefault();
      const target = controls[frame.tabbed];
      if (pictures[frame.tabbed].selectsAllOnTab && target instanceof HTMLInputElement) target.select();
      return;
    }
    const searched = act(() => /** @type {WebForm} */ (form).key(e.key, lists.open() !== null), true);
    if (searched) e.preventDefault();
  });
  formElement.addEventListener("focusin", (e) => {
    const control = e.target instanceof Element ? e.target.closest(".ctl[id]") : null;
    if (control && specs[control.id] && !drawing && form) draw(JSON.parse(form.focus(control.id)));
  });
  document.addEventListener("mousedown", (e) => {
    if (e.target instanceof Node && !lists.holds(e.target)) lists.close();
  });

  // Draws a frame as it is: the height, each changed control, the focus.
  function draw(/** @type {Frame} */ frame) {
    drawing = true;
    if (frame.clientHeight !== undefined) formElement.style.height = frame.clientHeight + "px";
    for (const p of frame.controls) {
      const c = specs[p.name];
      const element = controls[p.name];
      pictures[p.name] = p;
      place(element, p.rect);
      element.style.zIndex = String(p.layer);
      element.style.display = p.shown ? "" : "none";
      // What the window does not show, a screen reader does not find.
      if (p.seen) element.removeAttribute("aria-hidden");
      else element.setAttribute("aria-hidden", "true");
      if (c.takesFocus) focusTargetOf(p.name).tabIndex = p.tabEntry ? 0 : -1;
      switch (c.kind) {
        case "label":
          element.textContent = crlf(p.text);
          break;
        case "list": {
          /** @type {HTMLElement} */ (element.querySelector(".value")).textContent = p.text;
          element.classList.toggle("empty-item", (p.selection ?? -1) >= 0 && p.text === "");
          element.dataset.selection = String(p.selection);
          element.dataset.items = JSON.stringify(p.items);
          break;
        }
        case "tick":
          /** @type {HTMLInputElement} */ (element.querySelector("input")).checked = p.ticked === true;
          /** @type {HTMLElement} */ (element.querySelector("span")).textContent = p.text;
          break;
        case "button":
          /** @type {HTMLElement} */ (element.querySelector(".picture")).textContent = p.text;
          break;
        case "labelledEdit":
        case "numericEdit":
          if (element instanceof HTMLAnchorElement) {
            if (element.textContent !== p.text) element.textContent = p.text;
            element.href = p.text;
            // Its name holds the text it shows, as a link's must.
            element.setAttribute("aria-label", specs[p.name].accessibleName + " " + p.text);
          } else if (element instanceof HTMLInputElement && element.value !== p.text) {
            element.value = p.text;
          }
          break;
        case "panel":
          break;
      }
      const caption = captionOf(p.name);
      if (caption && p.caption) {
        place(caption, p.caption);
        caption.style.display = element.style.display;
        if (p.seen) caption.removeAttribute("aria-hidden");
        else caption.setAttribute("aria-hidden", "true");
      }
    }
    const open = lists.open();
    if (open !== null && !pictures[open].seen) lists.close();
    if (form) copyButton.disabled = !form.showsResult();
    if (frame.focus !== undefined) focus = frame.focus;
    if (focus && !warningDialog.open) {
      const target = focusTargetOf(focus);
      if (document.activeElement !== target) target.focus();
    }
    drawing = false;
  }

  // A screen reader hears each search's result as it comes, the same result
  // again too: the region is emptied first and filled on the next frame.
  function announce(/** @type {string} */ text) {
    resultStatus.textContent = "";
    requestAnimationFrame(() => { resultStatus.textContent = text; });
  }

  /**
   * Runs a user action and draws its frame; a warning it raised is shown.
   * @param {() => string} action
   * @param {boolean} [searching] whether the action may search
   * @returns {boolean} whether it searched
   */
  function act(action, searching = false) {
    if (warningDialog.open || !form) return false;
    /** @type {Frame} */
    const frame = JSON.parse(action());
    draw(frame);
    const searched = frame.searched === undefined ? searching : frame.searched;
    if (frame.warning !== null) showWarning(frame.warning);
    else if (frame.announcement !== undefined) announce(frame.announcement);
    return searched;
  }

  function showWarning(/** @type {string} */ text) {
    warningText.textContent = crlf(text);
    warningDialog.showModal();
    // Where the window puts it, beside the centre of the window's frame,
    // inside the viewport.
    const box = formElement.getBoundingClientRect();
    /** @type {ScreenPoint} */
    const at = JSON.parse(module.warningTopLeft(Math.round(box.left), Math.round(box.top), Math.round(box.width),
                                                Math.round(box.height), window.innerWidth, window.innerHeight,
                                                warningDialog.offsetWidth, warningDialog.offsetHeight));
    warningDialog.style.left = at.x + "px";
    warningDialog.style.top = at.y + "px";
    warningOk.focus();
  }

  function closeWarning(/** @type {Event} */ e) {
    if (e) e.preventDefault();
    if (!warningDialog.open || !form) return;
    warningDialog.close();
    /** @type {Frame} */
    const frame = JSON.parse(form.warningClosed());
    draw(frame);  // the focus returns where the model has it
    if (frame.warning !== null) showWarning(frame.warning);
  }
  warningOk.addEventListener("click", closeWarning);
  warningDialog.addEventListener("cancel", closeWarning);  // Escape
  warningDialog.addEventListener("keydown", (e) => { if (e.key === "Enter") closeWarning(e); });

  const copyButton = /** @type {HTMLButtonElement} */ (byId("copy-result"));
  const copyFallback = /** @type {HTMLInputElement} */ (byId("copy-fallback"));
  const copyStatus = byId("copy-status");
  copyButton.textContent = desc.copyButton;
  // The code lookup and the time entry, each in a box of its own.
  installBoxes({ desc, module, form: () => form, place, closePopup: () => lists.close(), act,
                 warningOpen: () => warningDialog.open });

  // The result as one spreadsheet line. Where the browser refuses the
  // clipboard, the line is shown selected for Ctrl+C.
  async function copyResult() {
    if (!form) return;
    const line = form.resultLine();
    copyFallback.hidden = true;
    copyStatus.textContent = "";
    if (line === "") {
      copyStatus.textContent = form.resultLineRefusal();
      return;
    }
    try {
      await navigator.clipboard.writeText(line);
      copyStatus.textContent = form.copiedAnnouncement();
    } catch {
      copyFallback.value = line;
      copyFallback.hidden = false;
      copyFallback.focus();
      copyFallback.select();
      copyStatus.textContent = TEXT.copyRefused;
    }
  }
  copyButton.addEventListener("click", copyResult);

  function start() {
    lists.close();
    if (form) form.delete();
    form = new module.WebForm(thousands, decimal);
    focus = null;
    draw(JSON.parse(form.start()));
  }

  for (const c of desc.controls) build(c);
  start();
  // For the benchmark: the time from navigation until the form takes a click.
  window.ippatsumaruReadyMs = performance.now();
  document.body.dataset.ready = "true";
})();
