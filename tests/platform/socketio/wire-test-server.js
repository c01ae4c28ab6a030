// A socket.io server for the client's wire tests, for what the stand-in does not do: HTTPS, and frames
// no socket.io server would send.
//   node wire-test-server.js [--tls KEY CERT]
// Listens on a free 127.0.0.1 port, prints "LISTENING <port>", and exits when its stdin closes. Sends
// every "echo" event back to its sender; on "junk" it writes bad frames straight onto the WebSocket,
// then the event "after".
'use strict';
const fs = require('fs');
const http = require('http');
const https = require('https');
const path = require('path');
const { Server } = require(path.join(__dirname, '../../server/node_modules/socket.io'));

const args = process.argv.slice(2);
const tls = args[0] === '--tls';
const server = tls
  ? https.createServer({ key: fs.readFileSync(args[1]), cert: fs.readFileSync(args[2]) })
  : http.createServer();
const io = new Server(server);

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
