#!/usr/bin/env python3
"""Builds the one-file page: the template with the stylesheet, the
WebAssembly module's loader (the module inlined in it) and the page script."""
import sys

template, css, module_js, page_js, out = sys.argv[1:6]
module = open(module_js, encoding="utf-8").read()
# The loader first tries to fetch its own data: URL, which the page's policy
# forbids (and logs); decode it straight away instead.
fetch = 'if(typeof fetch=="function"){return fetch(wasmBinaryFile'
if module.count(fetch) != 1:
    sys.exit("assemble.py: the loader's wasm fetch was not found once; check the Emscripten version")
module = module.replace(fetch, 'if(typeof fetch=="function"&&!isDataURI(wasmBinaryFile)){return fetch(wasmBinaryFile')
for text in (module, open(page_js, encoding="utf-8").read()):
    if "</script" in text:
        sys.exit("assemble.py: a script holds </script")
page = open(template, encoding="utf-8").read()
page = page.replace("@CSS@", open(css, encoding="utf-8").read())
page = page.replace("@MODULE@", module).replace("@PAGE@", open(page_js, encoding="utf-8").read())
open(out, "w", encoding="utf-8").write(page)
