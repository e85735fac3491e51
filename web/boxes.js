// @ts-check
// The page's two small boxes over the form, each a view of the model's: the
// code lookup (from a code on a bill to its visit) and the time entry (a
// visit by its clock times). Nothing of their rules is decided here.
"use strict";

/**
 * What the boxes use of the form's page.
 * @typedef {{
 *   desc: Description,
 *   module: IppatsumaruModule,
 *   form: () => WebForm | null,
 *   place: (element: HTMLElement, rect: Rect) => void,
 *   closePopup: () => void,
 *   act: (action: () => string, searching?: boolean) => boolean,
 *   warningOpen: () => boolean,
 * }} BoxPage
 */

/** Builds both boxes and their buttons. */
function installBoxes(/** @type {BoxPage} */ page) {
  // From a code on a bill to its visit: the box over the page, a view of
  // the model's code finder. The browser keeps Ctrl+F; a button opens it.
  const finder = {
    dialog: /** @type {HTMLDialogElement} */ (byId("finder")),
    code: /** @type {HTMLInputElement} */ (byId("finder-code")),
    name: /** @type {HTMLInputElement} */ (byId("finder-name")),
    units: /** @type {HTMLInputElement} */ (byId("finder-units")),
    choices: byId("finder-choices"),
    selection: -1,
    message: byId("finder-message"),
    status: byId("finder-status"),
    composing: false,
  };
  const findButton = /** @type {HTMLButtonElement} */ (byId("find-code"));
  {
    const f = page.desc.finder;
    findButton.textContent = f.texts.findButton;
    byId("finder-title").textContent = f.texts.title;
    const body = byId("finder-body");
    body.style.width = f.width + "px";
    body.style.height = f.height + "px";
    for (const [part, rect] of Object.entries(f.rects)) page.place(byId("finder-" + part), rect);
    for (const part of /** @type {const} */ (["codeCaption", "nameCaption", "unitsCaption", "choicesCaption", "ok",
                                              "cancel"])) byId("finder-" + part).textContent = f.texts[part];
    // A caption's colon is not part of the control's name.
    for (const [part, caption] of /** @type {const} */ ([["code", "codeCaption"], ["name", "nameCaption"],
                                                          ["units", "unitsCaption"], ["choices", "choicesCaption"]]))
      byId("finder-" + part).setAttribute("aria-label", f.texts[caption].replace(/：$/, ""));
  }

  function drawFinder(/** @type {FinderPicture} */ p) {
    if (finder.code.value !== p.code) finder.code.value = p.code;
    finder.name.value = p.name;
    finder.units.value = p.units;
    const items = [...finder.choices.children];
    const same = items.length === p.choices.length && p.choices.every((c, i) => items[i].textContent === c);
    if (!same) {
      finder.choices.replaceChildren(...p.choices.map((c, i) => {
        const li = document.createElement("li");
        li.setAttribute("role", "option");
        li.id = "finder-choice-" + i;
        li.textContent = c;
        li.addEventListener("mousedown", (e) => { e.preventDefault(); finder.choices.focus(); pickSet(i); });
        li.addEventListener("dblclick", acceptFinder);
        return li;
      }));
    }
    finder.selection = p.selection;
    [...finder.choices.children].forEach((li, i) => li.setAttribute("aria-selected", String(i === p.selection)));
    if (p.selection >= 0) {
      finder.choices.setAttribute("aria-activedescendant", "finder-choice-" + p.selection);
      finder.choices.children[p.selection].scrollIntoView({ block: "nearest" });
    } else {
      finder.choices.removeAttribute("aria-activedescendant");
    }
    finder.message.textContent = p.message;
    /** @type {HTMLButtonElement} */ (byId("finder-ok")).disabled = !p.canAccept;
    if (finder.status.textContent !== p.spoken) finder.status.textContent = p.spoken;
  }

  function openFinder() {
    const form = page.form();
    if (page.warningOpen() || !form) return;
    page.closePopup();
    drawFinder(JSON.parse(form.openFinder()));
    finder.dialog.showModal();
    finder.code.focus();
  }

  function acceptFinder() {
    const form = page.form();
    if (!form) return;
    const frame = form.finderAccept();
    if (frame === "") return;  // nothing to fill with: the box stays
    finder.dialog.close();
    page.act(() => frame, true);
    // Back where the user was, as Escape leaves it; the result is heard.
    findButton.focus();
  }

  const typedCode = () => {
    const form = page.form();
    if (form && !finder.composing) drawFinder(JSON.parse(form.finderText(finder.code.value)));
  };
  finder.code.addEventListener("input", typedCode);
  finder.code.addEventListener("compositionstart", () => { finder.composing = true; });
  finder.code.addEventListener("compositionend", () => { finder.composing = false; typedCode(); });
  function pickSet(/** @type {number} */ index) {
    const form = page.form();
    if (form) drawFinder(JSON.parse(form.finderSelect(index)));
  }
  finder.choices.addEventListener("keydown", (e) => {
    const count = finder.choices.children.length;
    const next = page.module.listIndexAfterKey(finder.selection, count, e.key);
    if (next === -2) return;
    e.preventDefault();
    pickSet(next);
  });
  finder.dialog.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && !e.isComposing && e.target !== byId("finder-cancel")) {
      e.preventDefault();
      acceptFinder();
    }
  });
  byId("finder-ok").addEventListener("click", acceptFinder);
  byId("finder-cancel").addEventListener("click", () => finder.dialog.close());
  findButton.addEventListener("click", openFinder);

  // A visit by its clock times: the box over the page, a view of the
  // model's time entry, for the kind chosen in the form.
  const times = {
    dialog: /** @type {HTMLDialogElement} */ (byId("times")),
    start: /** @type {HTMLInputElement} */ (byId("times-start")),
    end: /** @type {HTMLInputElement} */ (byId("times-end")),
    status: byId("times-status"),
    composing: false,
  };
  const timesButton = /** @type {HTMLButtonElement} */ (byId("enter-times"));
  {
    const t = page.desc.times;
    timesButton.textContent = t.texts.button;
    byId("times-title").textContent = t.texts.title;
    const body = byId("times-body");
    body.style.width = t.width + "px";
    body.style.height = t.height + "px";
    for (const [part, rect] of Object.entries(t.rects)) page.place(byId("times-" + part), rect);
    for (const part of /** @type {const} */ (["startCaption", "endCaption", "minutesCaption", "bandCaption",
                                              "additionCaption", "ok", "cancel"])) {
      byId("times-" + part).textContent = t.texts[part];
    }
  }

  function drawTimes(/** @type {TimesPicture} */ p) {
    byId("times-forms").textContent = p.forms;
    /** @type {HTMLInputElement} */ (byId("times-minutes")).value = p.minutes;
    byId("times-bandCaption").textContent = p.bandCaption === "" ? page.desc.times.texts.bandCaption : p.bandCaption + "：";
    /** @type {HTMLInputElement} */ (byId("times-band")).value = p.band;
    /** @type {HTMLInputElement} */ (byId("times-addition")).value = p.addition;
    byId("times-message").textContent = p.message;
    /** @type {HTMLButtonElement} */ (byId("times-ok")).disabled = !p.canAccept;
    if (times.status.textContent !== p.spoken) times.status.textContent = p.spoken;
  }

  function openTimes() {
    const form = page.form();
    if (page.warningOpen() || !form) return;
    page.closePopup();
    times.start.value = times.end.value = "";
    times.status.textContent = "";
    drawTimes(JSON.parse(form.openTimes()));
    times.dialog.showModal();
    times.start.focus();
  }

  function acceptTimes() {
    const form = page.form();
    if (!form) return;
    const frame = form.timesAccept();
    if (frame === "") return;  // nothing to fill with: the box stays
    times.dialog.close();
    page.act(() => frame, true);
    timesButton.focus();
  }

  for (const [field, start] of /** @type {const} */ ([[times.start, true], [times.end, false]])) {
    const typed = () => {
      const form = page.form();
      if (form && !times.composing) drawTimes(JSON.parse(form.timesText(start, field.value)));
    };
    field.addEventListener("input", typed);
    field.addEventListener("compositionstart", () => { times.composing = true; });
    field.addEventListener("compositionend", () => { times.composing = false; typed(); });
  }
  times.dialog.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && !e.isComposing && e.target !== byId("times-cancel")) {
      e.preventDefault();
      acceptTimes();
    }
  });
  byId("times-ok").addEventListener("click", acceptTimes);
  byId("times-cancel").addEventListener("click", () => times.dialog.close());
  timesButton.addEventListener("click", openTimes);
}
