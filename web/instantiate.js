// @ts-check
// The module's bytes are a constant of the page; instantiated synchronously
// where the browser allows it (Firefox, a worker), else asynchronously.
"use strict";

/**
 * @param {WebAssembly.Imports} imports
 * @param {(instance: WebAssembly.Instance) => void} receive
 */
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
