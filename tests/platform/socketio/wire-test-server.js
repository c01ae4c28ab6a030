// A socket.io server for the client's wire tests, for what the stand-in does not do: HTTPS, frames no
// socket.io server would send, a small message limit, refused connections and a server-side disconnect.
//   node wire-test-server.js [--tls KEY CERT] [--max-payload BYTES] [--refuse-first N]
// Listens on a free 127.0.0.1 port, prints "LISTENING <port>", and exits when its stdin closes. Sends
// every "echo" event back to its sender; on "junk" it writes bad frames straight onto the WebSocket,
// then the event "after"; on "kick" it disconnects the sender. --refuse-first turns the first N
// connections away in middleware (a Socket.IO CONNECT_ERROR).
'use strict';
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const { Server } = require(path.join(__dirname, '../../standin-server/node_modules/socket.io'));

const args = process.argv.slice(2);
const option = (name, count = 1) => {
  const i = args.indexOf(name);
  return i < 0 ? null : args.slice(i + 1, i + 1 + count);
};
const tls = option('--tls', 2);
const maxPayload = option('--max-payload');
let refusals = Number((option('--refuse-first') || ['0'])[0]);

const server = tls
  ? https.createServer({ key: fs.readFileSync(tls[0]), cert: fs.readFileSync(tls[1]) })
  : http.createServer();
const io = new Server(server, maxPayload ? { maxHttpBufferSize: Number(maxPayload[0]) } : {});
io.use((socket, next) => {
  if (refusals > 0) {
    refusals -= 1;
    next(new Error('not yet'));
    return;
  }
  next();
});

const junk = [
  '',                                   // empty frame
  '9',                                  // unknown Engine.IO type
  '4',                                  // empty Socket.IO packet
  '49["x"]',                            // unknown Socket.IO type
  '42not json',
  '42{"an":"object"}',                  // an event payload must be an array
  '42[]',
  '42[7,"name is not a string"]',
  '42' + '['.repeat(5000) + ']'.repeat(5000),  // nested too deep
  '421234567890123456789012["x"]',      // ack id too long
  '42/other,["x","another namespace"]',
  '451-["b",{"_placeholder":true,"num":0}]',  // binary event (its attachment follows)
  '0{"sid":"again","pingInterval":1,"pingTimeout":1}',  // a second handshake
];

io.on('connection', (socket) => {
  socket.on('echo', (arg) => socket.emit('echo', arg));
  socket.on('kick', () => socket.disconnect(true));
  socket.on('junk', () => {
    const ws = socket.conn.transport.socket;
    for (const frame of junk) ws.send(frame);
    ws.send(Buffer.from([1, 2, 3]));
    ws.send('42["after","ok"]');
  });
});
server.listen(0, '127.0.0.1', () => console.log(`LISTENING ${server.address().port}`));
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
