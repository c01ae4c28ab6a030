'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { io } = require('socket.io-client');
const { startServer, waitFor } = require('./helpers');

function connect(base, options = {}) {
  return io(base, { transports: ['websocket'], reconnectionDelay: 50, reconnectionDelayMax: 100, ...options });
}

test('records received events and emits to all clients or one', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const a = connect(server.base);
  const b = connect(server.base);
  t.after(() => { a.close(); b.close(); });
  await waitFor(() => a.connected && b.connected);

  a.emit('addUser', '{"id":7}');
  b.emit('deleteUser', { id: 8 }, [1, 2]);
  const { events } = await waitFor(async () => {
    const r = await server.control('realtime/events');
    return r.events.length === 2 && r;
  });
  const byName = Object.fromEntries(events.map((e) => [e.event, e]));
  assert.deepEqual(byName.addUser.args, ['{"id":7}']);
  assert.equal(byName.addUser.socketId, a.id);
  assert.deepEqual(byName.deleteUser.args, [{ id: 8 }, [1, 2]]);
  assert.equal(byName.deleteUser.socketId, b.id);

  const got = { a: [], b: [] };
  a.on('captureCommand', (...args) => got.a.push(args));
  b.on('captureCommand', (...args) => got.b.push(args));
  const all = await server.control('realtime/emit', { event: 'captureCommand', args: ['{"command":"x"}'] });
  assert.equal(all.delivered, 2);
  const one = await server.control('realtime/emit', { event: 'captureCommand', args: [{ n: 1 }, 2], socketId: b.id });
  assert.equal(one.delivered, 1);
  await waitFor(() => got.a.length === 1 && got.b.length === 2);
  assert.deepEqual(got.a, [['{"command":"x"}']]);
  assert.deepEqual(got.b, [['{"command":"x"}'], [{ n: 1 }, 2]]);
});

test('a stopped realtime side refuses clients until restarted; HTTP keeps answering', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const client = connect(server.base);
  t.after(() => client.close());
  await waitFor(() => client.connected);
  const firstId = client.id;
  let reasons = [];
  let failedAttempts = 0;
  client.on('disconnect', (reason) => reasons.push(reason));
  client.io.on('reconnect_error', () => failedAttempts++);

  await server.control('realtime/stop');
  await waitFor(() => reasons.length === 1);
  assert.equal(reasons[0], 'transport close'); // a lost server, not a server-side disconnect
  await waitFor(() => failedAttempts >= 2);
  assert.equal(client.connected, false);
  const status = await server.control('status');
  assert.equal(status.realtime.stopped, true);
  const reply = await fetch(`${server.base}/server/public/api/loginApp`, { method: 'POST' });
  assert.deepEqual(await reply.json(), { response: '1', data: {} });

  await server.control('realtime/restart');
  await waitFor(() => client.connected, 5000);
  assert.notEqual(client.id, firstId);
});

test('a muted realtime side stops answering pings and the client notices', async (t) => {
  const server = await startServer(['--ping-interval', '200', '--ping-timeout', '200']);
  t.after(server.stop);
  const client = connect(server.base);
  t.after(() => client.close());
  await waitFor(() => client.connected);
  const reasons = [];
  client.on('disconnect', (reason) => reasons.push(reason));
  await server.control('realtime/mute', { muted: true });
  await waitFor(() => reasons.length === 1, 3000);
  assert.equal(reasons[0], 'ping timeout');
  await server.control('realtime/mute', { muted: false });
  await waitFor(() => client.connected, 5000);
});

test('a flood emits its events at the rate asked and says when it is done', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const client = connect(server.base);
  t.after(() => client.close());
  await waitFor(() => client.connected);
  const got = [];
  client.on('captureCommand', (text) => got.push(text));
  const started = Date.now();
  const reply = await server.control('realtime/flood', { event: 'captureCommand', args: ['{"command":"x"}'], count: 300, perSecond: 1000 });
  assert.equal(reply.scheduled, 300);
  await waitFor(async () => (await server.control('realtime/flood/status')).done);
  await waitFor(() => got.length === 300);
  const seconds = (Date.now() - started) / 1000;
  assert.ok(seconds >= 0.25, `300 events at 1000 a second took ${seconds} s`);
  assert.deepEqual(new Set(got), new Set(['{"command":"x"}']));
  const refused = await server.control('realtime/flood', { event: 'captureCommand', count: 0, perSecond: 10 });
  assert.match(refused.error, /count/);
});
