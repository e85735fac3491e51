// @ts-check
// What the page's two parts share: the form's few texts of the page's own
// (the form's others come from its description, and every month-file word
// from the batch's engine), and whether leaving the page would lose a
// batch's result.
"use strict";

const TEXT = {
  version: (/** @type {string} */ version) => "バージョン " + version,
  noAddition: "なし",
  copyRefused: "この画面からはクリップボードに書き込めませんでした。選んである行を Ctrl+C でコピーしてください。",
};

// Whether leaving the page (or starting another run) would lose a batch run
// or a result not yet saved: the batch answers; the close button, the
// browser and a new file ask first.
const leaving = { pending: () => false, confirmed: false, question: "" };

/** The page's one module, made on first asking: the form and the batch share it. */
/** @type {Promise<IppatsumaruModule> | null} */
let pageModuleMade = null;
function pageModule() {
  if (!pageModuleMade) pageModuleMade = createIppatsumaru({ instantiateWasm: instantiateIppatsumaru });
  return pageModuleMade;
}

/** The element of that id, which the page's markup always has. */
function byId(/** @type {string} */ id) {
  const element = document.getElementById(id);
  if (element === null) throw new Error("the page has no #" + id);
  return element;
}
