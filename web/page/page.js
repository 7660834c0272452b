// The page's script: it lays out nothing the form file does not say, wires the controls' events
// to the engine (the desktop's C++ compiled to WebAssembly) and shows what the engine answers.
// No rule, formula or message is written here: the steps, boxes, results, corner and sheet all
// come from the engine as JSON.
"use strict";

(function () {
  const form = document.getElementById("ClientArea");
  const edits = [];    // Edit1 … Edit17
  const combos = [];   // ComboBoxEx1 … ComboBoxEx5
  for (let i = 1; i <= 17; ++i) edits.push(document.getElementById("Edit" + i));
  for (let i = 1; i <= 5; ++i) combos.push(document.getElementById("ComboBoxEx" + i));
  const results = [1, 2, 3, 4].map((i) => document.getElementById("StaticText" + i));
  const button = document.getElementById("Button1");
  document.getElementById("caption").textContent = form.dataset.title;
  document.title = form.dataset.title;

  // The corner below the results: the case's one status after a click.
  const corner = document.createElement("div");
  corner.id = "CrossCheckWarning";
  corner.className = "corner warning";
  corner.setAttribute("role", "status");
  corner.setAttribute("aria-label", "API 对照警告");
  corner.hidden = true;
  form.appendChild(corner);

  // The frames' pens as the form file gives them; a frame without one is clear.
  for (const shape of form.querySelectorAll(".shape"))
    shape.style.borderColor = shape.dataset.pen || "var(--button-face)";

  let engine = null;
  let api = null;
  let lastClick = null;

  const ops = {
    Open(el) { el.disabled = false; el.style.background = "var(--window)"; },
    GreyOut(el) { el.disabled = true; el.style.background = "var(--button-face)"; },
    BlueText(el) { el.style.color = "#0000ff"; },
    GrayText(el) { el.style.color = "#808080"; },
    MarkRed(el) { el.style.borderColor = "#ff0000"; },
    Clear(el) { el.style.borderColor = "var(--button-face)"; },
    Uses() {},
  };

  function apply(stepsJson) {
    for (const [op, name] of JSON.parse(stepsJson)) {
      const el = document.getElementById(name);
      if (el && ops[op]) ops[op](el);
    }
  }

  // Modal boxes, one after the other, in the order the engine gives them.
  function showBoxes(boxes) {
    return boxes.reduce((previous, box) => previous.then(() => new Promise((resolve) => {
      const dialog = document.createElement("dialog");
      dialog.className = "box";
      dialog.setAttribute("aria-label", box.title);
      const title = document.createElement("div");
      title.className = "box-title";
      title.textContent = box.title;
      const body = document.createElement("div");
      body.className = "box-body";
      const icon = document.createElement("div");
      icon.className = "box-icon";
      icon.textContent = "×";
      icon.setAttribute("aria-hidden", "true");
      const text = document.createElement("div");
      text.className = "box-text";
      text.textContent = box.text;
      body.append(icon, text);
      const buttons = document.createElement("div");
      buttons.className = "box-buttons";
      const ok = document.createElement("button");
      ok.type = "button";
      ok.textContent = "OK";
      buttons.append(ok);
      dialog.append(title, body, buttons);
      document.body.appendChild(dialog);
      const close = () => { dialog.close(); dialog.remove(); resolve(); };
      ok.addEventListener("click", close);
      dialog.addEventListener("cancel", (e) => { e.preventDefault(); close(); });
      dialog.showModal();
      ok.focus();
    })), Promise.resolve());
  }

  function now() {
    const d = new Date();
    return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
  }

  async function click() {
    const view = JSON.parse(api.click(...now()));
    view.results.forEach((text, i) => { if (text !== "") results[i].textContent = text; });
    if (view.completed) {
      corner.textContent = view.corner.line;
      corner.title = view.corner.tip;
      corner.className = "corner " + (view.corner.warning ? "warning" : "note");
      corner.hidden = view.corner.line === "";
      document.getElementById("sheet").innerHTML = view.sheet;
    } else {
      corner.hidden = true;
      document.getElementById("sheet").innerHTML = "";
    }
    lastClick = view;
    await showBoxes(view.boxes);
    if (view.failedEdit) {
      const edit = document.getElementById(view.failedEdit);
      if (edit && !edit.disabled) { edit.focus(); edit.select(); }
    }
  }

  function start(module) {
    engine = module;
    api = {
      setText: engine.cwrap("svc_set_text", null, ["number", "string"]),
      setIndex: engine.cwrap("svc_set_index", null, ["number", "number"]),
      startSteps: engine.cwrap("svc_start_steps", "string", []),
      handlerSteps: engine.cwrap("svc_handler_steps", "string", ["string"]),
      editFrame: engine.cwrap("svc_edit_frame", "string", ["string"]),
      click: engine.cwrap("svc_click", "string", ["number", "number", "number", "number", "number", "number"]),
    };
    apply(api.startSteps());
    edits.forEach((edit, i) => {
      api.setText(i, edit.value);
      edit.addEventListener("input", () => {
        api.setText(i, edit.value);
        apply(api.editFrame(edit.id));
      });
    });
    combos.forEach((combo, i) => {
      combo.addEventListener("change", () => {
        api.setIndex(i, Number(combo.value));
        apply(api.handlerSteps(combo.id));
      });
    });
    button.addEventListener("click", () => { click(); });
    document.body.dataset.readyMs = String(Math.round(performance.now()));  // since navigation began
    document.body.dataset.ready = "true";
  }

  SvcEngine().then(start);
  window.svcPage = { lastClick: () => lastClick };
})();
