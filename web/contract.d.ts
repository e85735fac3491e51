// Everything that crosses between the page's scripts and the WebAssembly
// module (src/web/FormBindings.cpp, src/web/BatchBindings.cpp), and between
// the page and its worker. The page's scripts are checked against these
// declarations (tsc --checkJs) in the test command, and the page's tests
// hold the module's answers to them.

interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

interface FontDescription {
  faces: string[];
  generic: "sans-serif" | "monospace";
  pixels: number;
  bold: boolean;
  colour: string;
}

type ControlKind = "label" | "panel" | "list" | "tick" | "button" | "labelledEdit" | "numericEdit";
type ControlRole = "plain" | "search" | "close" | "contact" | "minutes";

// What never changes of a control: the description the page builds it from.
interface ControlDescription {
  name: string;
  kind: ControlKind;
  parent: string | null;
  font: number;
  background: string | null;
  takesFocus: boolean;
  readOnly: boolean;
  maxLength: number;
  alignment: "left" | "right" | "center";
  wordWrap: boolean;
  border: "none" | "sunken" | "flat";
  editCaption: string;
  editCaptionFont: number;
  accessibleName: string;
  role: ControlRole;
  toolTip: string;
}

// A part of a box: what it is, where it stands, its words and its name.
interface BoxPartDescription {
  name: string;  // the element is "<box>-<name>"
  kind: "caption" | "edit" | "field" | "text" | "list" | "choice" | "progress" | "report" | "button";
  rect: Rect;
  text: string;
  role: "plain" | "accept" | "reject";
  names: string;           // a caption: the part it names
  maxLength: number;       // 0: no limit
  numeric: boolean;        // an edit box for digits
  accessibleName: string;  // "" for none
}

// A box the page opens over the form, and the button that opens it.
interface BoxDescription {
  name: string;  // the dialog's id
  title: string;
  width: number;
  height: number;
  focus: string;        // the part with the focus as it opens
  describedBy: string;  // the part that describes the box; "" for none
  opener: string;       // the id of the button that opens it
  button: string;       // that button's words
  parts: BoxPartDescription[];
}

// What one part of a box shows now.
interface PartState {
  text: string;
  items: string[];
  selection: number;
  enabled: boolean;
  accessibleName: string;  // "" keeps the description's
}

// What a box shows now, part by part, and what a reader hears.
interface BoxPicture {
  parts: PartState[];
  spoken: string;
}

// What a press in a box did.
interface BoxPress {
  answer: "stay" | "close" | "accept";
  picture?: BoxPicture;  // with "stay"
  frame?: Frame;         // with "accept": the form filled and searched
}

// What the time entry's box shows now.
interface TimesPicture extends BoxPicture {
  start: string;
  end: string;
  forms: string;        // the forms a time may take
  minutes: string;      // "70 分"; "" until both times are valid
  bandCaption: string;  // the list the band is of
  band: string;
  addition: string;
  message: string;      // a problem, choose a kind first, or the note to check
  canAccept: boolean;
  spoken: string;       // for a screen reader user
}

// What the code finder's box shows now.
interface FinderPicture extends BoxPicture {
  code: string;       // the digits kept of what was typed
  name: string;
  units: string;
  choices: string[];  // each set of choices in the window's words
  selection: number;
  message: string;    // no such code, an addition-only code
  canAccept: boolean;
  spoken: string;     // for a screen reader user, once six digits are in
}

interface Description {
  version: string;
  boxes: BoxDescription[];
  copyButton: string;
  window: { caption: string; clientWidth: number; background: string; font: number; listItemHeight: number;
            warningCaption: string; highlight: string; highlightText: string };
  fonts: { [id: string]: FontDescription };
  buttonPicture: { width: number; height: number; textPixels: number; font: number; edge: string; text: string };
  controls: ControlDescription[];
}

// What a control shows now, as the model computed it.
interface ControlPicture {
  name: string;
  rect: Rect;
  shown: boolean;
  seen: boolean;
  tabStop: boolean;
  tabEntry: boolean;  // where Tab comes into the form from the rest of the page
  layer: number;
  text: string;
  selectsAllOnTab: boolean;
  items?: string[];      // a list's
  selection?: number;    // a list's
  ticked?: boolean;      // a tick box's
  caption?: Rect;        // a labelled edit box's own caption
}

// What an action changed: the window's height and the focus when they
// changed, the warning waiting to be shown, the controls whose picture changed.
interface Frame {
  height?: number;
  clientHeight?: number;
  focus?: string | null;
  warning: string | null;
  controls: ControlPicture[];
  tabbed?: string | null;  // tab(): where the focus went; none at an end of the form
  searched?: boolean;      // key(): whether the key searched
  announcement?: string;   // what a search found, for a screen reader user to hear
}

// The minutes box after a key or an input method's text.
interface BoxEdit {
  text: string;
  start: number;
  end: number;
}

// What a key does in the minutes box: "replace" shows the edit, "boxOwn"
// leaves the key to the browser's editing, "forWindow" to the form,
// "copy" to the browser's copy; "dropped" keys do nothing.
interface KeyAnswer extends BoxEdit {
  action: "replace" | "boxOwn" | "forWindow" | "copy" | "dropped";
}

interface ScreenPoint {
  x: number;
  y: number;
}

interface WebForm {
  start(): string;
  pick(list: string, index: number): string;
  setTick(tick: string, ticked: boolean): string;
  setText(edit: string, text: string): string;
  focus(control: string): string;
  search(): string;
  tab(backwards: boolean): string;
  key(key: string, listOpen: boolean): string;
  warningClosed(): string;
  whole(): string;
  openBox(name: string): string;                                 // a FinderPicture or a TimesPicture
  boxTyped(name: string, part: number, text: string): string;    // the same
  boxPicked(name: string, part: number, index: number): string;  // the same
  boxPressed(name: string, part: number): string;                // a BoxPress
  openFinder(): string;              // a FinderPicture
  finderText(text: string): string;  // a FinderPicture
  finderSelect(index: number): string;
  finderAccept(): string;            // a Frame, or "" when the box has nothing to fill with
  openTimes(): string;               // a TimesPicture
  timesText(start: boolean, text: string): string;  // a TimesPicture
  timesAccept(): string;             // a Frame, or "" when the box has nothing to fill with
  resultLine(): string;         // "" before a search found anything, and after the choices changed
  showsResult(): boolean;
  copiedAnnouncement(): string; // what went onto the clipboard, in words
  resultLineRefusal(): string;  // why resultLine is "", in words
  delete(): void;
}

// A run over the worker's file, a step at a time.
interface WebBatch {
  step(bytes: number): boolean;  // true once the run and its check are over
  report(): string;              // a BatchReport
  delete(): void;
}

interface BatchError {
  record: number;
  line: number;
  message: string;
}

interface WebWorkbook {
  step(bytes: number): boolean;  // true once the run is over
  report(): string;              // a BatchReport
  output(): Uint8Array;          // the new workbook, a view of the module's memory
  delete(): void;
}

interface BatchReport {
  status: number;     // the command line's exit status for the same file
  readAs: string;     // how the file was read: its encoding, or a workbook's sheet
  refused: boolean;   // refused as a whole, or a read or write failed: no result
  encoding: "utf-8" | "cp932";
  records: number;
  failure: string;
  summary: string[];
  firstErrors: BatchError[];
  errorLines: string[];  // each of the first errors as the page lists it
  progress: string;      // the count once the whole file is done
  changed: boolean;  // the file was saved again while it ran: the output is no one version of it
}

// The month file's words of the page, from the engine.
interface BatchWords {
  title: string;
  encodingCaption: string;
  encodings: string[];  // in the order of the page's list
  cancel: string;
  reading: string;
  cancelled: string;
  firstErrors: string;  // the heading over the first errors
  workerFailed: string;
  oneFileAtATime: string;
  busy: string;
  confirmLeave: string;
}

// One column a month file may use, as the page's table shows it.
interface ColumnGuideRow {
  japanese: string;
  english: string;
  values: string;
  example: string;
}

interface IppatsumaruModule {
  description(): string;
  batchTemplate(encoding: "utf-8" | "cp932"): Uint8Array;  // a month file to start from
  columnGuide(): string;                                   // ColumnGuideRow[]
  answerKey(text: string, start: number, end: number, codePoint: number, maxLength: number, control: boolean,
            alt: boolean): string;                         // KeyAnswer
  typeCommitted(text: string, start: number, end: number, committed: string, maxLength: number): string;  // BoxEdit
  listIndexAfterKey(current: number, count: number, key: string): number;
  openListIndexAfterKey(highlighted: number, count: number, key: string): number;
  warningTopLeft(left: number, top: number, width: number, height: number, viewportWidth: number,
                 viewportHeight: number, dialogWidth: number, dialogHeight: number): string;
  WebForm: new (thousands: string, decimal: string) => WebForm;
  WebBatch: new (encoding: string, progressEvery: number, readChunkBytes: number) => WebBatch;
  WebWorkbook: new (size: number, fileName: string, progressEvery: number) => WebWorkbook;
  isWorkbook(head: Uint8Array): boolean;  // the file's first bytes
  resultName(name: string, workbook: boolean): string;
  templateName(encoding: string): string;
  batchWords(): string;  // BatchWords
  progressWords(phase: number, records: number, bytes: number, size: number): string;
  startedWords(name: string): string;
  finishedWords(name: string): string;
  downloadWords(name: string): string;
  HEAPU8: Uint8Array;
  // Given by the worker before a run.
  readChunk(pointer: number, size: number): number;
  rewindFile(): number;
  writeChunk(pointer: number, size: number): void;
  progress(phase: number, records: number, bytes: number, total: number): void;  // total -1: the file's size
  readAt(pointer: number, offset: number, size: number): number;
}

// The page asks the worker for a run; the worker answers with progress and
// with the run's end.
interface RunRequest {
  file: File;
  encoding: string;
  chunkBytes: number;
}
interface ProgressMessage {
  type: "progress";
  phase: "sniffing" | "running";
  records: number;
  bytes: number;
  size: number;  // what the bytes are of: the file, or a workbook's sheet inflated
}
interface DoneMessage {
  type: "done";
  report: BatchReport;
  output: Blob | null;
  name: string;  // the download's, as the windows name the result
}
type WorkerMessage = ProgressMessage | DoneMessage;

declare function createIppatsumaru(options: {
  instantiateWasm: (imports: WebAssembly.Imports, receive: (instance: WebAssembly.Instance) => void) => {};
}): Promise<IppatsumaruModule>;
declare const IPPATSUMARU_WASM_BASE64: string;
declare const IPPATSUMARU_WORKER_SOURCE: string;

// What the page's tests and benchmarks set and read on the window.
interface Window {
  ippatsumaruChunkBytes?: number;  // the worker's read size
  ippatsumaruReadyMs?: number;     // when the form took its first click
}
