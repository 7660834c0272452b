#!/usr/bin/env node
// The safety-valve calculator's batch under node:
//   node svc.mjs --batch IN.csv [-o OUT.csv]      node svc.mjs --batch-template [--chinese]
// the same options, outputs, messages and exit statuses as the desktop's safety-valve-calc
// without a window (see --help); the calculation sheets' PDF (--sheets) needs the desktop.
//
// The program (svc-core.js, emscripten's loader, and svc-core.wasm beside this file) runs in a
// worker thread, its files and standard streams node's own, and its exit status becomes this
// process's. This thread stays free to hear signals, which never reach WebAssembly: the program
// tells it the name of each temporary output file while it exists (cases/FileAccess.cpp), and a
// signal that ends the command removes them first, then ends node by the same signal, as the
// desktop's handler does. SIGUSR1 is node's own (its debugger) and SIGPIPE node ignores (a write
// to a closed pipe fails with its reason instead, exit status 3).
import { unlinkSync, writeSync } from 'node:fs';
import { Worker } from 'node:worker_threads';

const temporaries = new Map();  // slot → the file's name, its bytes
// The program writes to the descriptors 1 and 2 itself. The worker's own stdout and stderr streams
// stay unconnected: piping them here would open this process's streams, and node then makes a
// pipe on them non-blocking, so that the program's writes into a full pipe would fail (EAGAIN).
const program = new Worker(new URL('./svc-core.js', import.meta.url),
                           { argv: process.argv.slice(2), stdout: true, stderr: true });
program.on('message', ([what, slot, name]) => {
  if (what !== 'temporary')
    return;
  if (name === null)
    temporaries.delete(slot);
  else
    temporaries.set(slot, Buffer.from(name));
});
program.on('error', (error) => {
  writeSync(2, `safety-valve-calc: ${error && error.message ? error.message : error}\n`);
  process.exitCode = 70;  // an internal failure of the program (sysexits' EX_SOFTWARE)
});
program.on('exit', (status) => {
  if (process.exitCode === undefined)
    process.exitCode = status;
});

const endingSignals = ['SIGHUP', 'SIGINT', 'SIGQUIT', 'SIGTERM', 'SIGUSR2', 'SIGALRM', 'SIGXCPU',
                       'SIGVTALRM', 'SIGPROF', 'SIGPOLL', 'SIGPWR'];
for (const signal of endingSignals) {
  process.once(signal, () => {
    for (const name of temporaries.values()) {
      try {
        unlinkSync(name);
      } catch {
        // already renamed into place or removed
      }
    }
    process.kill(process.pid, signal);  // the listener is gone: node's default action ends it
  });
}
