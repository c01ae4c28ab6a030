'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, rawExchange, postForm } = require('./helpers');

function rawPost(endpoint, body, contentType = 'application/x-www-form-urlencoded') {
  return (
    `POST /server/public/api/${endpoint} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n` +
    `Content-Type: ${contentType}\r\nContent-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`
  );
}

test('scripted replies play in order per endpoint, then the default', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  await server.control('script', {
    endpoint: 'loginApp',
    replies: [
      { kind: 'json', value: { response: '0', error: 'actualizar', data: { msg: 'm', urls: ['u'] } } },
      { kind: 'body', body: '' },
      { kind: 'body', body: 'not json <html>' },
      { kind: 'status', status: 502, body: 'bad gateway' },
      { kind: 'drop' },
      { kind: 'delay', ms: 200 },
      { kind: 'recordThenDrop' },
    ],
  });
  await server.control('script', { endpoint: 'addJugada', replies: [{ kind: 'json', value: { response: '1', data: 7 } }] });

  const answers = [];
  for (let i = 0; i < 4; i++) answers.push(await rawExchange(server.port, rawPost('loginApp', `n=${i}`)));
  // Another endpoint's script is independent of this one's.
  assert.match(await rawExchange(server.port, rawPost('addJugada', '')), /\{"response":"1","data":7\}$/);
  assert.match(answers[0], /^HTTP\/1.1 200[\s\S]*\r\n\r\n\{"response":"0","error":"actualizar","data":\{"msg":"m","urls":\["u"\]\}\}$/);
  assert.match(answers[1], /^HTTP\/1.1 200[\s\S]*Content-Length: 0\r\n[\s\S]*\r\n\r\n$/);
  assert.match(answers[2], /\r\n\r\nnot json <html>$/);
  assert.match(answers[3], /^HTTP\/1.1 502[\s\S]*\r\n\r\nbad gateway$/);

  assert.equal(await rawExchange(server.port, rawPost('loginApp', 'n=4')), '', 'a drop sends nothing');
  const started = Date.now();
  assert.equal(await rawExchange(server.port, rawPost('loginApp', 'n=5')), '');
  assert.ok(Date.now() - started >= 190, 'the delay comes before the drop');
  assert.match(await rawExchange(server.port, rawPost('loginApp', 'n=6')), /\r\n\r\n\{"response":"1","data":\{\}\}$/);

  const { requests } = await server.control('requests', { endpoint: 'loginApp' });
  assert.deepEqual(requests.map((r) => r.fields[0][1]), ['0', '1', '2', '3', '4', '5', '6']);
  assert.deepEqual(requests.map((r) => r.outcome).slice(3), ['replied', 'dropped', 'recordedThenDropped', 'replied']);
});

test('records headers and urlencoded fields in order, with repeats and raw escapes', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const body = 'idMaquina=7&ci=Jos%C3%A9+P&idMaquina=8&empty=&bare&bad=%E0%A4%A&a%3Db=c%26d';
  const raw =
    `POST /server/public/api/loginUser?x=1 HTTP/1.1\r\nHost: h\r\ntoken: Bearer t\r\nVersion: 1.2\r\n` +
    `Game: -1\r\nPlatform: Android\r\nContent-Type: application/x-www-form-urlencoded\r\n` +
    `Content-Length: ${body.length}\r\nConnection: close\r\n\r\n${body}`;
  await rawExchange(server.port, raw);
  const [r] = (await server.control('requests', { endpoint: 'loginUser' })).requests;
  assert.equal(r.method, 'POST');
  assert.equal(r.path, '/server/public/api/loginUser');
  assert.deepEqual(r.query, [['x', '1']]);
  assert.deepEqual(r.headers.map(([n]) => n), ['Host', 'token', 'Version', 'Game', 'Platform', 'Content-Type', 'Content-Length', 'Connection']);
  assert.deepEqual(r.fields, [
    ['idMaquina', '7'],
    ['ci', 'José P'],
    ['idMaquina', '8'],
    ['empty', ''],
    ['bare', ''],
    ['bad', '%E0%A4%A'],
    ['a=b', 'c&d'],
  ]);
  assert.equal(r.body, body);
});

test('records multipart fields and files byte for byte', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const photo = Buffer.from([0xff, 0xd8, 0xff, 0x00, 0x0d, 0x0a, 0x2d, 0x2d, 0x41, 0xff, 0xd9]);
  const form = new FormData();
  form.append('idCliente', '42');
  form.append('foto', new Blob([photo], { type: 'image/jpeg' }), 'cédula.jpg');
  form.append('idCliente', '43');
  form.append('nota', 'línea 1\r\nlínea 2');
  await fetch(`${server.base}/server/public/api/verificarDatos`, { method: 'POST', body: form });
  const [r] = (await server.control('requests', { endpoint: 'verificarDatos' })).requests;
  assert.equal(r.parseError, null);
  assert.deepEqual(r.fields, [['idCliente', '42'], ['idCliente', '43'], ['nota', 'línea 1\r\nlínea 2']]);
  assert.equal(r.files.length, 1);
  assert.equal(r.files[0].name, 'foto');
  assert.equal(r.files[0].filename, 'cédula.jpg');
  assert.equal(r.files[0].contentType, 'image/jpeg');
  assert.equal(r.files[0].size, photo.length);
  assert.deepEqual(Buffer.from(r.files[0].base64, 'base64'), photo);
});

test('control paths are not reachable as game endpoints; unknown control commands are errors', async (t) => {
  const server = await startServer();
  t.after(server.stop);
  const res = await postForm(server.base, '..%2F..%2F..%2F__control%2Fshutdown', '');
  assert.deepEqual(await res.json(), { response: '1', data: {} });
  assert.equal((await server.control('status')).port, server.port, 'still running');
  const bad = await fetch(`${server.base}/__control/nope`, { method: 'POST', body: '{}' });
  assert.equal(bad.status, 400);
});
