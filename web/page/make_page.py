#!/usr/bin/env python3
"""Puts the page together as one self-contained HTML file: the template with the form (from
form_html.py), the style, the engine (emscripten's single-file JavaScript with the WebAssembly
inside) and the page's script. Nothing is fetched when it opens.

The page's title is the form's own (its data-title, from the form file's window title).

Usage: web/page/make_page.py TEMPLATE FORM.html STYLE.css ENGINE.js SCRIPT.js OUT.html
"""
import re
import sys


def main():
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    template, form, style, engine, script, out = sys.argv[1:]
    parts = {
        "@FORM@": open(form, encoding="utf-8").read(),
        "@STYLE@": open(style, encoding="utf-8").read(),
        "@ENGINE@": open(engine, encoding="utf-8").read(),
        "@SCRIPT@": open(script, encoding="utf-8").read(),
    }
    for name, text in parts.items():
        if "</script" in text.lower() and name in ("@ENGINE@", "@SCRIPT@"):
            raise SystemExit(f"make_page.py: {name} contains </script>, which would end its element")
    found = re.search(r'data-title="([^"]*)"', parts["@FORM@"])
    if found is None:
        raise SystemExit(f"make_page.py: {form} has no data-title")
    page = open(template, encoding="utf-8").read().replace("@TITLE@", found.group(1))  # already escaped
    # One pass over the template, so that no inserted text is searched for another placeholder.
    pieces = []
    rest = page
    while True:
        at = min((rest.find(k), k) for k in parts if rest.find(k) >= 0) if any(k in rest for k in parts) else None
        if at is None:
            pieces.append(rest)
            break
        index, key = at
        pieces.append(rest[:index])
        pieces.append(parts[key])
        rest = rest[index + len(key):]
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(pieces))


if __name__ == "__main__":
    main()
