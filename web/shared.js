// @ts-check
// What the page's two parts share: every text of the page's own, in one
// place (the form's texts come from its description and the batch's from
// its engine), and whether leaving the page would lose a batch's result.
"use strict";

const TEXT = {
  version: (/** @type {string} */ version) => "バージョン " + version,
  noAddition: "なし",
  confirmLeave: "まとめて検索が処理中か、その結果をまだダウンロードしていません。この結果を捨ててもよろしいですか？",
  reading: "読み込み中…",
  sniffing: (/** @type {number} */ percent) => "文字コードを調べています（" + percent + "%）",
  progress: (/** @type {number} */ records, /** @type {number} */ percent) =>
    records + " 件処理済み（" + percent + "%）",
  started: (/** @type {string} */ name) => name + " の処理を始めました。",
  finished: (/** @type {string} */ name) => name + " の処理が終わりました。",
  firstErrors: "最初のエラー：",
  errorAt: (/** @type {number} */ record, /** @type {number} */ line, /** @type {string} */ message) =>
    record + " 件目（" + line + " 行目）：" + message,
  download: (/** @type {string} */ name) => name + " をダウンロード",
  cancelled: "中止しました。結果のファイルは作っていません。",
  changedWhileRead: "処理の途中でファイルが保存し直されました。どの時点の内容とも合わない結果になるため、結果のファイルは作っていません。" +
    "ファイルを閉じてから、もう一度選んでください。",
  workerFailed: "ファイルを最後まで読めませんでした。ファイルが大きすぎるか、読み取れない場所にあります。",
  oneFileAtATime: "ファイルは 1 つずつドロップしてください。",
  copyRefused: "この画面からはクリップボードに書き込めませんでした。選んである行を Ctrl+C でコピーしてください。",
  busy: "前のファイルを処理しています。終わるのを待つか、中止してから選び直してください。",
};

// Whether leaving the page (or starting another run) would lose a batch run
// or a result not yet saved: the batch answers; the close button, the
// browser and a new file ask first.
const leaving = { pending: () => false, confirmed: false };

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
