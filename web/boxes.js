// @ts-check
// The page's small boxes over the form, each built from its description
// and drawn from what its model shows (the code lookup, from a code on a
// bill to its visit, and the time entry, a visit by its clock times). One
// builder for every box; nothing of their rules is decided here.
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

/** The element a part is drawn as. */
function partElement(/** @type {BoxDescription} */ box, /** @type {BoxPartDescription} */ part) {
  /** @type {HTMLElement} */
  let element;
  switch (part.kind) {
    case "caption": {
      // A caption names its part: a label where the part takes one.
      const named = box.parts.find((p) => p.name === part.names);
      const labels = named !== undefined && ["edit", "field", "choice"].includes(named.kind);
      element = document.createElement(labels ? "label" : "div");
      if (labels) /** @type {HTMLLabelElement} */ (element).htmlFor = box.name + "-" + part.names;
      break;
    }
    case "edit": {
      const input = document.createElement("input");
      input.type = "text";
      input.autocomplete = "off";
      input.spellcheck = false;
      if (part.numeric) input.inputMode = "numeric";
      if (part.maxLength > 0) input.maxLength = part.maxLength;
      element = input;
      break;
    }
    case "field": {
      const input = document.createElement("input");
      input.type = "text";
      input.readOnly = true;
      input.tabIndex = -1;
      input.className = "box-field";
      element = input;
      break;
    }
    case "list":
      element = document.createElement("ul");
      element.setAttribute("role", "listbox");
      element.tabIndex = 0;
      element.className = "box-list";
      break;
    case "button":
      element = document.createElement("button");
      /** @type {HTMLButtonElement} */ (element).type = "button";
      break;
    default:
      element = document.createElement("p");
  }
  element.id = box.name + "-" + part.name;
  element.textContent = part.text;
  if (part.accessibleName !== "" && part.kind !== "caption") element.setAttribute("aria-label", part.accessibleName);
  return element;
}

/** Builds every box of the description and the buttons that open them. */
function installBoxes(/** @type {BoxPage} */ page) {
  for (const box of page.desc.boxes) installBox(page, box);
}

function installBox(/** @type {BoxPage} */ page, /** @type {BoxDescription} */ box) {
  const dialog = document.createElement("dialog");
  dialog.id = box.name;
  dialog.className = "box";
  dialog.setAttribute("aria-modal", "true");
  dialog.setAttribute("aria-labelledby", box.name + "-title");
  if (box.describedBy !== "") dialog.setAttribute("aria-describedby", box.name + "-" + box.describedBy);
  const title = document.createElement("div");
  title.id = box.name + "-title";
  title.className = "box-title";
  title.textContent = box.title;
  const body = document.createElement("div");
  body.id = box.name + "-body";
  body.className = "box-body";
  body.style.width = box.width + "px";
  body.style.height = box.height + "px";
  const parts = box.parts.map((part) => partElement(box, part));
  body.append(...parts);
  // What the box says to a screen reader user.
  const status = document.createElement("p");
  status.id = box.name + "-status";
  status.className = "sr-only";
  status.setAttribute("role", "status");
  dialog.append(title, body, status);
  document.body.append(dialog);
  box.parts.forEach((part, i) => page.place(parts[i], part.rect));

  const opener = /** @type {HTMLButtonElement} */ (byId(box.opener));
  opener.textContent = box.button;
  const accept = box.parts.findIndex((p) => p.role === "accept");
  /** @type {BoxPicture | null} */
  let shown = null;
  let composing = false;

  function draw(/** @type {BoxPicture} */ p) {
    box.parts.forEach((part, i) => {
      const state = p.parts[i];
      const element = parts[i];
      switch (part.kind) {
        case "edit":
        case "field": {
          const input = /** @type {HTMLInputElement} */ (element);
          if (input.value !== state.text) input.value = state.text;
          break;
        }
        case "list":
          drawList(i, state);
          break;
        case "button":
          element.textContent = state.text;
          /** @type {HTMLButtonElement} */ (element).disabled = !state.enabled;
          break;
        default:
          element.textContent = state.text;
      }
      const name = state.accessibleName !== "" ? state.accessibleName : part.accessibleName;
      if (name !== "" && part.kind !== "caption" && element.getAttribute("aria-label") !== name)
        element.setAttribute("aria-label", name);
    });
    if (status.textContent !== p.spoken) status.textContent = p.spoken;
    shown = p;
  }

  function drawList(/** @type {number} */ index, /** @type {PartState} */ state) {
    const list = parts[index];
    const items = [...list.children];
    const same = items.length === state.items.length && state.items.every((c, i) => items[i].textContent === c);
    if (!same) {
      list.replaceChildren(...state.items.map((text, i) => {
        const li = document.createElement("li");
        li.setAttribute("role", "option");
        li.id = list.id + "-" + i;
        li.textContent = text;
        li.addEventListener("mousedown", (e) => { e.preventDefault(); list.focus(); pick(index, i); });
        li.addEventListener("dblclick", () => { if (accept >= 0) press(accept); });
        return li;
      }));
    }
    [...list.children].forEach((li, i) => li.setAttribute("aria-selected", String(i === state.selection)));
    if (state.selection >= 0) {
      list.setAttribute("aria-activedescendant", list.children[state.selection].id);
      list.children[state.selection].scrollIntoView({ block: "nearest" });
    } else {
      list.removeAttribute("aria-activedescendant");
    }
  }

  function pick(/** @type {number} */ part, /** @type {number} */ index) {
    const form = page.form();
    if (form) draw(JSON.parse(form.boxPicked(box.name, part, index)));
  }

  function press(/** @type {number} */ part) {
    const form = page.form();
    if (!form) return;
    /** @type {BoxPress} */
    const r = JSON.parse(form.boxPressed(box.name, part));
    if (r.answer === "stay") {
      if (r.picture) draw(r.picture);
      return;
    }
    dialog.close();
    if (r.answer === "accept" && r.frame) {
      const frame = JSON.stringify(r.frame);
      page.act(() => frame, true);
      // Back where the user was, as Escape leaves it; the result is heard.
      opener.focus();
    }
  }

  opener.addEventListener("click", () => {
    const form = page.form();
    if (page.warningOpen() || !form) return;
    page.closePopup();
    status.textContent = "";
    draw(JSON.parse(form.openBox(box.name)));
    dialog.showModal();
    parts[box.parts.findIndex((p) => p.name === box.focus)].focus();
  });

  box.parts.forEach((part, i) => {
    const element = parts[i];
    if (part.kind === "edit") {
      const input = /** @type {HTMLInputElement} */ (element);
      const typed = () => {
        const form = page.form();
        if (form && !composing) draw(JSON.parse(form.boxTyped(box.name, i, input.value)));
      };
      input.addEventListener("input", typed);
      input.addEventListener("compositionstart", () => { composing = true; });
      input.addEventListener("compositionend", () => { composing = false; typed(); });
    } else if (part.kind === "list") {
      element.addEventListener("keydown", (e) => {
        const state = shown ? shown.parts[i] : null;
        const next = page.module.listIndexAfterKey(state ? state.selection : -1, element.children.length, e.key);
        if (next === -2) return;
        e.preventDefault();
        pick(i, next);
      });
    } else if (part.kind === "button") {
      element.addEventListener("click", () => press(i));
    }
  });
  // Enter is the accept button's, but on the reject button.
  dialog.addEventListener("keydown", (e) => {
    const target = /** @type {HTMLElement} */ (e.target);
    const onReject = box.parts.some((p, i) => p.role === "reject" && parts[i] === target);
    if (e.key === "Enter" && !e.isComposing && !onReject && accept >= 0) {
      e.preventDefault();
      press(accept);
    }
  });
}
