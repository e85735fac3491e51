#!/usr/bin/env python3
"""Builds the one-file page: the template with the stylesheet, the
WebAssembly module's loader (the module inlined in it) and the page script."""
import base64
import hashlib
import re
import sys

template, css, module_js, page_js, out = sys.argv[1:6]
module = open(module_js, encoding="utf-8").read()
# The module's bytes leave the loader for a constant of their own: the page
# instantiates them itself (synchronously where the browser allows, so the
# form is drawn before the page counts as loaded), and the loader never
# tries to fetch its own data: URL, which the page's policy forbids.
match = re.search(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]*)"', module)
if match is None or len(re.findall(r"wasmBinaryFile=\"data:", module)) != 1:
    sys.exit("assemble.py: the module's inlined bytes were not found once; check the Emscripten version")
module = module[:match.start()] + 'wasmBinaryFile="ippatsumaru.wasm"' + module[match.end():]
module = "const IPPATSUMARU_WASM_BASE64 = \"" + match.group(1) + "\";\n" + module
for text in (module, open(page_js, encoding="utf-8").read()):
    if "</script" in text:
        sys.exit("assemble.py: a script holds </script")
page = open(template, encoding="utf-8").read()
page = page.replace("@CSS@", open(css, encoding="utf-8").read())
page = page.replace("@MODULE@", module).replace("@PAGE@", open(page_js, encoding="utf-8").read())
# The policy lets only these two scripts run, each known by its digest: markup
# that found its way into the page can never run script of its own.
scripts = re.findall(r"<script>(.*?)</script>", page, re.S)
if len(scripts) != 2:
    sys.exit("assemble.py: the page should hold exactly two scripts")
digests = " ".join("'sha256-" + base64.b64encode(hashlib.sha256(s.encode("utf-8")).digest()).decode() + "'"
                   for s in scripts)
page = page.replace("@SCRIPT_HASHES@", digests, 1)
open(out, "w", encoding="utf-8").write(page)
