#!/usr/bin/env python3
"""Writes the window's form as an HTML fragment for the browser page, from the same Qt Designer
file (form/Form1.ui) the desktop window is built from: every control at its geometry (pixels,
relative to its group), with its name as the element's id, its caption, items, prompt, initial
text, enabled state, frame colour and accessible name, and the tab order of the form. The page's
script wires the controls; nothing here is written a second time by hand.

Usage: web/page/form_html.py FORM.ui > form.html
"""
import html
import sys
import xml.etree.ElementTree as ET


def properties(widget):
    """The widget's own properties: name → value (rect as a tuple, colour as #rrggbb)."""
    values = {}
    for prop in widget.findall("property"):
        value = prop[0]
        if value.tag == "rect":
            values[prop.get("name")] = tuple(int(value.find(k).text) for k in ("x", "y", "width", "height"))
        elif value.tag == "color":
            values[prop.get("name")] = "#%02x%02x%02x" % tuple(int(value.find(k).text) for k in ("red", "green", "blue"))
        elif value.tag in ("string", "number", "bool", "enum", "cstring"):
            values[prop.get("name")] = value.text or ""
    return values


def box(geometry):
    x, y, w, h = geometry
    return f"left:{x}px;top:{y}px;width:{w}px;height:{h}px"


def attr(text):
    return html.escape(text, quote=True)


class Writer:
    def __init__(self, tab_order):
        self.tab_index = {name: i + 1 for i, name in enumerate(tab_order)}
        self.lines = []

    def common(self, name, props, focusable=False):
        parts = [f'id="{attr(name)}"', f'style="{box(props["geometry"])}"']
        if name in self.tab_index:
            parts.append(f'tabindex="{self.tab_index[name]}"')
        elif focusable and props.get("focusPolicy") == "Qt::NoFocus":
            parts.append('tabindex="-1"')
        if props.get("accessibleName"):
            parts.append(f'aria-label="{attr(props["accessibleName"])}"')
        if props.get("enabled") == "false":
            parts.append("disabled")
        return " ".join(parts)

    def widget(self, widget, depth):
        cls = widget.get("class")
        name = widget.get("name")
        props = properties(widget)
        pad = "  " * depth
        if cls == "QGroupBox":
            self.lines.append(f'{pad}<div class="group" id="{attr(name)}" style="{box(props["geometry"])}">'
                              f'<div class="group-title">{html.escape(props.get("title", ""))}</div>')
            for child in widget.findall("widget"):
                self.widget(child, depth + 1)
            self.lines.append(f"{pad}</div>")
        elif cls == "TShape":
            colour = props.get("penColor")
            style = f' data-pen="{colour}"' if colour else ""
            self.lines.append(f'{pad}<div class="shape" {self.common(name, props)}{style}></div>')
        elif cls == "QLabel":
            self.lines.append(f'{pad}<span class="label" {self.common(name, props)}>'
                              f'{html.escape(props.get("text", ""))}</span>')
        elif cls == "QLineEdit":
            value = props.get("text", "")
            self.lines.append(f'{pad}<input type="text" class="edit" autocomplete="off" spellcheck="false" '
                              f'{self.common(name, props, True)} value="{attr(value)}">')
        elif cls == "QComboBox":
            items = [item.find("property/string").text or "" for item in widget.findall("item")]
            prompt = props.get("prompt", "")
            options = [f'<option value="-1" hidden selected>{html.escape(prompt)}</option>']
            options += [f'<option value="{i}">{html.escape(text)}</option>' for i, text in enumerate(items)]
            self.lines.append(f'{pad}<select class="combo" {self.common(name, props, True)}>' + "".join(options) + "</select>")
        elif cls == "form::ResultField":
            self.lines.append(f'{pad}<output class="result" {self.common(name, props)}></output>')
        elif cls == "QPushButton":
            self.lines.append(f'{pad}<button type="button" class="button" {self.common(name, props, True)}>'
                              f'{html.escape(props.get("text", ""))}</button>')
        else:
            raise SystemExit(f"form_html.py: no HTML for the control {name} of class {cls}")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    root = ET.parse(sys.argv[1]).getroot()
    top = root.find("widget")
    top_props = properties(top)
    tab_order = [stop.text for stop in root.findall("tabstops/tabstop")]
    writer = Writer(tab_order)
    width, height = top_props["geometry"][2:]
    title = top_props.get("windowTitle", "")
    writer.lines.append(f'<div class="form" id="{attr(top.get("name"))}" data-title="{attr(title)}" '
                        f'style="width:{width}px;height:{height}px">')
    for child in top.findall("widget"):
        writer.widget(child, 1)
    writer.lines.append("</div>")
    sys.stdout.write("\n".join(writer.lines) + "\n")


if __name__ == "__main__":
    main()
