#!/usr/bin/env python3
"""Builds the one-file page: the template with the stylesheet, the
WebAssembly module's loader (the module inlined in it, and the function
that instantiates it) and the page's scripts: its shared texts, the form,
the batch, and the worker's own source as a text the batch starts it from;
and the notices of the libraries built into the module, as a comment.
    assemble.py TEMPLATE CSS MODULE_JS INSTANTIATE_JS WORKER_JS NOTICES OUT PAGE_JS..."""
import base64
import hashlib
import json
import re
import sys

template, css, module_js, instantiate_js, worker_js, notices, out = sys.argv[1:8]
page_scripts = sys.argv[8:]


def read(path):
    return open(path, encoding="utf-8").read()


module = read(module_js)
# The module's bytes leave the loader for a constant of their own: the page
# instantiates them itself (synchronously where the browser allows, so the
# form is drawn before the page counts as loaded), and the loader never
# tries to fetch its own data: URL, which the page's policy forbids.
match = re.search(r'wasmBinaryFile="data:application/octet-stream;base64,([A-Za-z0-9+/=]*)"', module)
if match is None or len(re.findall(r"wasmBinaryFile=\"data:", module)) != 1:
    sys.exit("assemble.py: the module's inlined bytes were not found once; check the Emscripten version")
module = module[:match.start()] + 'wasmBinaryFile="ippatsumaru.wasm"' + module[match.end():]
module = "const IPPATSUMARU_WASM_BASE64 = \"" + match.group(1) + "\";\n" + read(instantiate_js) + "\n" + module
page = "const IPPATSUMARU_WORKER_SOURCE = " + json.dumps(read(worker_js)) + ";\n" + \
    "\n".join(read(path) for path in page_scripts)
for text in (module, page):
    if "</script" in text:
        sys.exit("assemble.py: a script holds </script")
notice = read(notices).replace("--", "- -")  # no end of the comment inside it
html = read(template).replace("@NOTICES@", notice).replace("@CSS@", read(css))
html = html.replace("@MODULE@", module).replace("@PAGE@", page)
# The policy lets only these two scripts run, each known by its digest: markup
# that found its way into the page can never run script of its own.
scripts = re.findall(r"<script>(.*?)</script>", html, re.S)
if len(scripts) != 2:
    sys.exit("assemble.py: the page should hold exactly two scripts")
digests = " ".join("'sha256-" + base64.b64encode(hashlib.sha256(s.encode("utf-8")).digest()).decode() + "'"
                   for s in scripts)
html = html.replace("@SCRIPT_HASHES@", digests, 1)
open(out, "w", encoding="utf-8").write(html)
