#!/usr/bin/env node
// The safety-valve calculator's batch under node:
//   node svc.mjs --batch IN.csv [-o OUT.csv]      node svc.mjs --batch-template [--chinese]
// the same options, outputs, messages and exit statuses as the desktop's safety-valve-calc
// without a window (see --help); the calculation sheets' PDF (--sheets) needs the desktop.
// svc-core.js (emscripten's loader) and svc-core.wasm lie beside this file; the loader reads the
// arguments after this file's name and ends the process with the program's exit status.
import { createRequire } from 'node:module';

createRequire(import.meta.url)('./svc-core.js');
