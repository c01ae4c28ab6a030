#!/usr/bin/env node
'use strict';
// Stand-in game server for karuvel's tests and local play.
//   node server.js [--port N] [--demo] [--demo-wheel-delay MS] [--images DIR] [--ping-interval MS]
//                  [--ping-timeout MS] [--state FILE] [--exit-on-stdin-close] [--verbose]
// --state FILE keeps the demo's records and the request log in FILE, read back when started again.
// Prints "LISTENING <port>" on stdout once it accepts connections; nothing else goes to stdout.
const { StandIn } = require('./lib/StandIn');

function parseArgs(argv) {
  const options = {};
  const numeric = {
    '--port': 'port',
    '--ping-interval': 'pingIntervalMs',
    '--ping-timeout': 'pingTimeoutMs',
    '--demo-wheel-delay': 'demoWheelDelayMs',
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    if (numeric[arg]) {
      const value = Number(argv[++i]);
      if (!Number.isInteger(value) || value < 0) throw new Error(`${arg} needs a whole number`);
      options[numeric[arg]] = value;
    } else if (arg === '--images') {
      options.imagesDir = argv[++i];
      if (!options.imagesDir) throw new Error('--images needs a folder');
    } else if (arg === '--state') {
      options.stateFile = argv[++i];
      if (!options.stateFile) throw new Error('--state needs a file');
    } else if (arg === '--demo') {
      options.demo = true;
    } else if (arg === '--verbose') {
      options.verbose = true;
    } else if (arg === '--exit-on-stdin-close') {
      options.exitOnStdinClose = true;
    } else {
      throw new Error(`unknown option ${arg}`);
    }
  }
  return options;
}

async function main() {
  let options;
  try {
    options = parseArgs(process.argv.slice(2));
  } catch (err) {
    console.error(`stand-in: ${err.message}`);
    process.exit(2);
  }
  const server = new StandIn(options);
  const quit = () => server.close().finally(() => process.exit(0));
  server.onShutdown = () => process.exit(0);
  process.on('SIGTERM', quit);
  process.on('SIGINT', quit);
  if (options.exitOnStdinClose) {
    // The test that started us holds the other end; when it goes away, so do we.
    process.stdin.on('end', quit);
    process.stdin.on('error', quit);
    process.stdin.resume();
  }
  try {
    const port = await server.listen();
    process.stdout.write(`LISTENING ${port}\n`);
    if (options.demo) console.error(`stand-in: demo server at ${server.baseUrl()}/server/public/api/`);
  } catch (err) {
    console.error(`stand-in: cannot listen: ${err.message}`);
    process.exit(1);
  }
}

main();
