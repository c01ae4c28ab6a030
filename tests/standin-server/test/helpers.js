'use strict';
// Starts the stand-in as the C++ fixture does (a child process, "LISTENING <port>" on stdout) and talks
// to it through its control interface, so these tests exercise the real wire behaviour.
const { spawn } = require('child_process');
const path = require('path');
const net = require('net');

async function startServer(args = []) {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'server.js'), '--port', '0', ...args], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const port = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error('stand-in did not start')), 10000);
    child.stdout.on('data', (data) => {
      out += data;
      const m = /^LISTENING (\d+)$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`stand-in exited with ${code}`)));
  });
  const base = `http://127.0.0.1:${port}`;
  const control = async (command, body) => {
    const res = await fetch(`${base}/__control/${command}`, {
      method: body === undefined ? 'GET' : 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return res.json();
  };
  const stop = () =>
    new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve(); // already gone
      child.on('exit', resolve);
      child.kill('SIGKILL');
    });
  return { child, port, base, control, stop };
}

// Sends raw bytes and reads what comes back until the server closes: tells a dropped connection from a
// reply without any HTTP client's retries in the way.
function rawExchange(port, text) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let received = '';
    socket.on('connect', () => socket.write(text));
    socket.on('data', (d) => (received += d));
    socket.on('close', () => resolve(received));
    socket.on('error', () => {});
  });
}

async function waitFor(predicate, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await new Promise((r) => setTimeout(r, 20));
  }
}

function postForm(base, endpoint, body, contentType = 'application/x-www-form-urlencoded') {
  return fetch(`${base}/server/public/api/${endpoint}`, {
    method: 'POST',
    headers: { 'Content-Type': contentType },
    body,
  });
}

module.exports = { startServer, rawExchange, waitFor, postForm };
