// @ts-check
// The form's drop-down lists as the page draws them: each opens below its
// box (above it where the screen ends below), walked by the keys as the
// window's are; the item picked goes to the model.
"use strict";

/**
 * What a list box uses of the form's page.
 * @typedef {{
 *   desc: Description,
 *   module: IppatsumaruModule,
 *   controls: { [name: string]: HTMLElement },
 *   specs: { [name: string]: ControlDescription },
 *   pictures: { [name: string]: ControlPicture },
 *   form: () => WebForm | null,
 *   act: (action: () => string, searching?: boolean) => boolean,
 * }} ListPage
 */

/** The page's open list, at most one. */
function makeListBox(/** @type {ListPage} */ page) {
  /** @type {{ name: string, element: HTMLElement, current: number } | null} */
  let popup = null;

  // Lists report the same item picked again, as the window's lists do.
  function togglePopup(/** @type {string} */ name) {
    if (popup && popup.name === name) { closePopup(); return; }
    openPopup(name);
  }

  function openPopup(/** @type {string} */ name) {
    closePopup();
    const element = page.controls[name];
    const items = page.pictures[name].items || [];
    if (items.length === 0) return;
    const list = document.createElement("ul");
    list.className = "popup f" + page.specs[name].font;
    list.setAttribute("role", "listbox");
    list.id = name + "-popup";
    list.setAttribute("aria-label", page.specs[name].accessibleName);
    items.forEach((item, index) => {
      const li = document.createElement("li");
      li.setAttribute("role", "option");
      li.id = name + "-option-" + index;
      li.textContent = item;
      if (item === "") li.setAttribute("aria-label", TEXT.noAddition);
      li.style.height = li.style.lineHeight = page.desc.window.listItemHeight + "px";
      li.addEventListener("mousedown", (e) => e.preventDefault());
      li.addEventListener("click", () => { closePopup(); page.act(() => /** @type {WebForm} */ (page.form()).pick(name, index)); });
      li.addEventListener("mousemove", () => highlight(index));
      list.appendChild(li);
    });
    // Like the window's drop-down list it may reach past the window's lower
    // edge; it opens above its box only where the screen ends below.
    const box = element.getBoundingClientRect();
    Object.assign(list.style, { left: (box.left + window.scrollX) + "px", width: box.width + "px" });
    byId("page").appendChild(list);  // in the page's main region, where a reader finds it
    const height = list.offsetHeight;
    const above = box.bottom + height > window.innerHeight && box.top - height >= 0;
    list.style.top = ((above ? box.top - height : box.bottom) + window.scrollY) + "px";
    list.classList.toggle("above", above);
    element.setAttribute("aria-expanded", "true");
    element.setAttribute("aria-controls", list.id);
    popup = { name, element: list, current: Math.max(0, page.pictures[name].selection ?? -1) };
    highlight(popup.current);
  }

  function highlight(/** @type {number} */ index) {
    if (!popup) return;
    popup.current = index;
    [...popup.element.children].forEach((li, i) => li.classList.toggle("current", i === index));
    page.controls[popup.name].setAttribute("aria-activedescendant", popup.name + "-option-" + index);
  }

  function closePopup() {
    if (!popup) return;
    page.controls[popup.name].setAttribute("aria-expanded", "false");
    page.controls[popup.name].removeAttribute("aria-activedescendant");
    // It names only a list that is there.
    page.controls[popup.name].removeAttribute("aria-controls");
    popup.element.remove();
    popup = null;
  }

  function listKey(/** @type {string} */ name, /** @type {KeyboardEvent} */ e) {
    const open = popup && popup.name === name;
    if ((e.altKey && e.key === "ArrowDown") || e.key === "F4") {
      e.preventDefault();
      togglePopup(name);
      return;
    }
    if (popup && open) {
      const next = page.module.openListIndexAfterKey(popup.current, popup.element.children.length, e.key);
      if (next !== -2) {
        e.preventDefault();
        highlight(next);
      } else if (e.key === "Enter") {
        e.preventDefault();
        e.stopPropagation();  // an open list keeps Enter for picking
        const index = popup.current;
        closePopup();
        page.act(() => /** @type {WebForm} */ (page.form()).pick(name, index));
      } else if (e.key === "Escape" || e.key === "Tab") {
        closePopup();
      }
      return;
    }
    const p = page.pictures[name];
    const next = page.module.listIndexAfterKey(p.selection ?? -1, (p.items || []).length, e.key);
    if (e.key === "ArrowDown" || e.key === "ArrowUp" || e.key === "Home" || e.key === "End") {
      e.preventDefault();
      if (next !== -2) page.act(() => /** @type {WebForm} */ (page.form()).pick(name, next));
    }
  }

  return {
    toggle: togglePopup,
    close: closePopup,
    key: listKey,
    /** The list open now, by its control's name. */
    open: () => (popup ? popup.name : null),
    /** Whether a node is inside the open list or its box. */
    holds: (/** @type {Node} */ node) =>
      popup !== null && (popup.element.contains(node) || page.controls[popup.name].contains(node)),
  };
}
