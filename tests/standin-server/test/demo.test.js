'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startServer, rawExchange, postForm } = require('./helpers');

async function call(server, endpoint, fields) {
  const res = await postForm(server.base, endpoint, new URLSearchParams(fields).toString());
  return res.json();
}

const isIntText = (v, lo, hi) => typeof v === 'string' && /^-?\d+$/.test(v) && Number(v) >= lo && Number(v) <= hi;

test('demo: an unknown machine is refused until registered, then logs in', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const app = await call(server, 'loginApp', { codMaquina: 'abc123' });
  assert.equal(app.response, '1');
  assert.equal(app.data.urlWebsocket, server.base);
  assert.ok(app.data.tiposJuegos.length >= 1);

  const login = [['codigo_maquina', 'abc123'], ['contrasena', 'x'], ['id_juego', '1'], ['tokenAndroid', '']];
  assert.equal((await call(server, 'loginMaquina', login)).error, 'errorcodigo');
  const added = await call(server, 'addMaquinas', [['cod_maquina', 'abc123'], ['id_local', '4'], ['tokenAndroid', ''], ['password', 'x']]);
  assert.equal(added.response, '1');
  const machine = await call(server, 'loginMaquina', login);
  assert.equal(machine.response, '1');
  assert.equal(machine.data.idMaquina, added.data.idMaquina);
  assert.equal(machine.data.conf_sorteos.length, 16);
  assert.ok(machine.data.urls_karuvel.length >= 4 && machine.data.urls_karuvel.every((u) => u.startsWith('http://')));
});

test('demo: plays have the draw shapes, and a play whose answer was lost is found by its reference', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  for (let i = 0; i < 20; i++) {
    const { data } = await call(server, 'addJugada', { refMaq: `ref${i}` });
    const d = data.sorteos.sorteos;
    assert.ok(d.valores_multiplicadores.length === 2 && d.valores_multiplicadores.every((v) => isIntText(v, 0, 2)));
    assert.ok(isIntText(d.sorteo_final_sr, 0, 23));
    assert.ok(d.sorteo_final_cr.length === 3 && d.sorteo_final_cr.every((v) => isIntText(v, 0, 23)));
    for (const key of ['duplicado_karuvel', 'rebote_misterioso']) assert.ok(isIntText(d[key], 0, 1));
    assert.ok(isIntText(d.ayuda_doblar, 0, 3) && isIntText(d.random_tipo_rebote, 0, 2));
    assert.ok(Array.isArray(data.promocion) && isIntText(data.lastid, 1, 1e9));
  }
  const doubled = await call(server, 'addJugadaDoblado', { refMaq: 'd1' });
  assert.ok(isIntText(doubled.data.sorteos.sorteo_doblado, 0, 3));
  assert.ok(isIntText(doubled.data.sorteos.sorteo_oportunidad, 1, 13));

  await server.control('script', { endpoint: 'addJugada', replies: [{ kind: 'recordThenDrop' }, { kind: 'drop' }] });
  const body = 'refMaq=lost1';
  const post = (b) =>
    `POST /server/public/api/addJugada HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n` +
    `Content-Length: ${b.length}\r\nConnection: close\r\n\r\n${b}`;
  assert.equal(await rawExchange(server.port, post(body)), '');
  assert.equal(await rawExchange(server.port, post('refMaq=lost2')), '');

  const found = await call(server, 'verificacionJugadaPrincipal', { idCliente: '1', idMaquina: '1', refMaq: 'lost1' });
  assert.equal(found.data.jugadaExistente, '1');
  assert.ok(isIntText(found.data.datosPeticionJugadas.sorteos.sorteos.sorteo_final_sr, 0, 23));
  assert.equal(found.data.datosPeticionJugadas.creditoBono, '0');
  const missing = await call(server, 'verificacionJugadaPrincipal', { idCliente: '1', idMaquina: '1', refMaq: 'lost2' });
  assert.deepEqual(missing.data, { jugadaExistente: '0' });
  assert.deepEqual((await call(server, 'verificacionJugadaDoblado', { refMaq: 'd1' })).data.datosPeticionJugadas, doubled.data);

  // Scripted replies are kept too: recorded-then-dropped with their data, and answered ones.
  const kept = { sorteos: { sorteo_oportunidad: '7', sorteo_doblado: '2' } };
  await server.control('script', {
    endpoint: 'addJugadaDoblado',
    replies: [{ kind: 'recordThenDrop', value: { response: '1', data: kept } }, { kind: 'json', value: { response: '1', data: { x: '1' } } }],
  });
  const postDoble = (b) =>
    `POST /server/public/api/addJugadaDoblado HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n` +
    `Content-Length: ${b.length}\r\nConnection: close\r\n\r\n${b}`;
  assert.equal(await rawExchange(server.port, postDoble('refMaq=d2')), '');
  assert.deepEqual((await call(server, 'addJugadaDoblado', { refMaq: 'd3' })).data, { x: '1' });
  assert.deepEqual((await call(server, 'verificacionJugadaDoblado', { refMaq: 'd2' })).data.datosPeticionJugadas, kept);
  assert.deepEqual((await call(server, 'verificacionJugadaDoblado', { refMaq: 'd3' })).data.datosPeticionJugadas, { x: '1' });
});

test('demo: images are generated for missing names; names leaving the folder are refused', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const png = await fetch(`${server.base}/server/public/api/getImage/premio%20uno.png`);
  assert.equal(png.status, 200);
  assert.equal(png.headers.get('content-type'), 'image/png');
  const bytes = Buffer.from(await png.arrayBuffer());
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  for (const name of ['..%2Fserver.js', '%2e%2e%2fserver.js', 'a%5C..%5Cb', '%00x', '%E0%A4%A']) {
    const res = await fetch(`${server.base}/server/public/api/getImage/${name}`);
    assert.equal(res.status, 400, name);
  }
});

test('demo: an announced player is granted a time wheel, and its draw names one of its segments', async (t) => {
  const { io } = require('socket.io-client');
  const server = await startServer(['--demo', '--demo-wheel-delay', '50']);
  t.after(server.stop);
  const client = io(server.base, { transports: ['websocket'] });
  t.after(() => client.close());
  const command = new Promise((resolve) => client.on('captureCommand', resolve));
  client.emit('addUser', JSON.stringify({ id_client: '5', username: 'ana', id_machine: '101', id_juego: '1' }));
  const text = await command;
  assert.equal(typeof text, 'string', 'the command arrives as a JSON text');
  const { command: name, data: wheel } = JSON.parse(text);
  assert.equal(name, 'ruletaPorTiempo');
  assert.notEqual(wheel.por_jugada, '0');
  for (const s of wheel.ruleta) {
    for (const key of ['id_ruleta_det', 'tipo_premio', 'color_fondo', 'imagen_fondo', 'nombre']) assert.ok(key in s, key);
  }
  const draw = await call(server, 'addJugadaRuleta', { idAsignacionRuleta: wheel.id_asignacion_ruleta });
  assert.ok(wheel.ruleta.some((s) => s.id_ruleta_det === draw.data.resultadoFinal));
});

test('demo: scripted coconut and bonus stops, and the pots the game data then reports', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const pots = async () => (await call(server, 'datosMaquina', { codigo_maquina: 'x', idMaquina: '1' })).data;
  assert.deepEqual(
    (({ bonus, bono_cocos, combinacion_cocos }) => ({ bonus, bono_cocos, combinacion_cocos }))(await pots()),
    { bonus: '5000', bono_cocos: '3000', combinacion_cocos: '1,0,1,0,0' });

  await server.control('demo/pots', { bonus: 5990, cocos: [1, 1, 1, 1, 0] });
  await server.control('demo/draws', {
    draws: [
      { sorteo_final_sr: 15, sorteo_final_cr: [22, 4, 0], random_tipo_rebote: 1 },
      { sorteo_final_sr: 15, rebote_misterioso: 0 },
      { sorteo_final_sr: 3, random_tipo_rebote: 2 },
    ],
  });
  const first = (await call(server, 'addJugada', { refMaq: 'a' })).data.sorteos.sorteos;
  assert.equal(first.sorteo_final_sr, '15');
  assert.deepEqual(first.sorteo_final_cr, ['22', '4', '0']);
  assert.equal(first.random_tipo_rebote, '1');
  assert.equal((await pots()).bonus, '6000');
  await call(server, 'addJugada', { refMaq: 'b' });
  assert.equal((await pots()).bonus, '5000', 'past its last increment the blue pot starts again');
  const third = (await call(server, 'addJugada', { refMaq: 'c' })).data.sorteos.sorteos;
  assert.equal(third.sorteo_final_sr, '3');
  const after = await pots();
  assert.equal(after.bono_cocos, '3005', 'the last coconut paid the coconut pot');
  assert.equal(after.combinacion_cocos, '0,0,0,0,0');
  const random = (await call(server, 'addJugada', { refMaq: 'd' })).data.sorteos.sorteos;
  assert.ok(isIntText(random.sorteo_final_sr, 0, 23), 'then random draws again');
});

test('demo: the wallet balance follows every transfer, and the machine gives only what it holds', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const saldo = async () => (await call(server, 'saldoCuentaUsuario', { id_cliente: '501' })).data.cuenta.saldo;
  const player = await call(server, 'loginUser', { ci_usu: 'ana', password: 'x' });
  assert.equal(player.data.id_usu, '501');
  assert.equal(await saldo(), '500000');
  const load = await call(server, 'tranBilleteraMaquina', { monto: '50000', id_usu: '501', credito_maquina: '50' });
  assert.equal(load.data.creditoTotalNuevo, '50');
  assert.equal(await saldo(), '450000');
  const back = await call(server, 'tranMaquinaBilletera', { monto: '20000', idCliente: '501', credito_maquina: '30' });
  assert.equal(back.data.creditoTotalNuevo, '20');
  assert.equal(await saldo(), '470000');
  const tooMuch = await call(server, 'tranMaquinaBilletera', { monto: '50000', idCliente: '501', credito_maquina: '-20' });
  assert.equal(tooMuch.error, 'excedido');
  assert.equal((await call(server, 'tranBilleteraMaquina', { monto: '900000', id_usu: '501' })).error, 'excedido');
  assert.equal(await saldo(), '470000');
});

test('demo: the machine credit follows transfers, stakes, prizes and double-ups, each reference once', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const credit = async () => (await server.control('demo/credit', { idMaquina: '7', idCliente: '501' }));
  await call(server, 'loginUser', { ci_usu: 'ana', password: 'x' });
  await call(server, 'tranBilleteraMaquina', { monto: '100000', id_usu: '501', idMaquina: '7' });
  assert.deepEqual((await credit()).maquina, { credito: 100, jugada: null, premio: 0, ganadas: 0, desconocido: null });
  assert.equal((await credit()).billetera.saldo, 400000);

  // bets in the order karuvel, sandia, uva, pera, manzana, limon, pina, cereza
  const pear3 = JSON.stringify(['0', '0', '0', '3', '0', '0', '0', '0']);
  const play = (ref, draw, apuesta = pear3) => {
    const fields = { refMaq: ref, idMaquina: '7', apuesta, apuestaTotal: '3', creditoBono: '0' };
    return server.control('demo/draws', { draws: [{ rebote_misterioso: 0, duplicado_karuvel: 0, ...draw }] })
      .then(() => call(server, 'addJugada', fields));
  };
  const double = (ref, sorteo_doblado, sorteo_oportunidad = 3, apuesta = '["0","1"]') =>
    server.control('script', {
      endpoint: 'addJugadaDoblado',
      replies: [{ kind: 'json', value: { response: '1', data: { sorteos: { sorteo_doblado, sorteo_oportunidad } } } }],
    }).then(() => call(server, 'addJugadaDoblado', { refMaq: ref, idMaquina: '7', apuesta, creditoApostado: '1' }));
  // stake and prize of each step, and what the machine then holds
  const steps = [
    ['big pear, multiplier 2: 3 x 40', () => play('p1', { sorteo_final_sr: 19, valores_multiplicadores: [2, 0] }), 217],
    ['the same reference again changes nothing',
      () => call(server, 'addJugada', { refMaq: 'p1', idMaquina: '7', apuesta: pear3, apuestaTotal: '3' }), 217],
    ['high on 2 wins twice the 120 up', () => double('d1', '2'), 337],
    ['high on 1 loses the 240 up', () => double('d2', '1'), 97],
    ['small pear, 3 x 2', () => play('p2', { sorteo_final_sr: 20 }), 100],
    ['lost on the lucky chance gives the 6 back', () => double('d3', '0', 7), 100],
    ['cherry with nothing on it', () => play('p3', { sorteo_final_sr: 22 }), 97],
  ];
  for (const [what, step, expected] of steps) {
    await step();
    assert.equal((await credit()).maquina.credito, expected, what);
  }
  await call(server, 'tranMaquinaBilletera', { monto: '97000', idCliente: '501', idMaquina: '7', credito_maquina: '0' });
  assert.deepEqual(
    (({ maquina: { credito }, billetera: { saldo } }) => ({ credito, saldo }))(await credit()),
    { credito: 0, saldo: 497000 });

  await play('p4', { sorteo_final_sr: 3 });
  assert.match((await credit()).maquina.desconocido, /does not pay/, 'a coconut stop leaves the credit unknown');
});

test('demo: a double-up sent late for an earlier play stakes that play\'s prize, not the one up now', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const credit = async () => (await server.control('demo/credit', { idMaquina: '7' })).maquina;
  const play = async (ref, draw) => {
    await server.control('demo/draws', { draws: [{ rebote_misterioso: 0, duplicado_karuvel: 0, ...draw }] });
    const fields = { refMaq: ref, idMaquina: '7', apuesta: JSON.stringify(['0', '0', '0', '3', '0', '0', '0', '0']), apuestaTotal: '3' };
    return (await call(server, 'addJugada', fields)).data.lastid;
  };
  const double = (ref, idJugada) =>
    server.control('script', {
      endpoint: 'addJugadaDoblado',
      replies: [{ kind: 'json', value: { response: '1', data: { sorteos: { sorteo_doblado: '2', sorteo_oportunidad: '3' } } } }],
    }).then(() => call(server, 'addJugadaDoblado', { refMaq: ref, idMaquina: '7', idJugada, apuesta: '["0","1"]' }));
  const first = await play('p1', { sorteo_final_sr: 19, valores_multiplicadores: [2, 0] }); // 120 up
  const second = await play('p2', { sorteo_final_sr: 20 }); // 6 up
  assert.equal((await credit()).credito, 117 + 3); // each play: 3 staked, its prize up
  const steps = [
    ['the first play\'s 120 doubled, late', () => double('d1', first), 240, 6],
    ['the second play\'s 6 doubled', () => double('d2', second), 246, 12],
    ['a play this server never drew: the prize up now', () => double('d3', '424242'), 258, 24],
  ];
  for (const [what, step, credito, premio] of steps) {
    await step();
    const now = await credit();
    assert.deepEqual([now.credito, now.premio], [credito, premio], what);
  }
});

test('demo: a double-up run completes on its fifth win, rounded up, and a lost one on the lucky chance keeps it', async (t) => {
  const server = await startServer(['--demo']);
  t.after(server.stop);
  const credit = async () => (await server.control('demo/credit', { idMaquina: '7' })).maquina;
  await server.control('demo/draws', { draws: [{ rebote_misterioso: 0, duplicado_karuvel: 0, sorteo_final_sr: 19, valores_multiplicadores: [2, 0] }] });
  await call(server, 'addJugada', { refMaq: 'p1', idMaquina: '7', apuesta: JSON.stringify(['0', '0', '0', '3', '0', '0', '0', '0']) });
  const double = (ref, sorteo_doblado, sorteo_oportunidad = '3') =>
    server.control('script', {
      endpoint: 'addJugadaDoblado',
      replies: [{ kind: 'json', value: { response: '1', data: { sorteos: { sorteo_doblado, sorteo_oportunidad } } } }],
    }).then(() => call(server, 'addJugadaDoblado', { refMaq: ref, idMaquina: '7', apuesta: '["0","1"]' }));
  // the draw, the chance number, and the prize up after it (the credit moves with it)
  const steps = [
    ['2', '3', 240],
    ['1', '7', 240],
    ['3', '3', 480],
    ['2', '3', 960],
    ['2', '3', 1920],
    ['2', '3', 3900], // the fifth win: 3840 up to the next hundred
  ];
  for (const [i, [sorteo, oportunidad, premio]] of steps.entries()) {
    await double(`d${i}`, sorteo, oportunidad);
    const now = await credit();
    assert.deepEqual([now.premio, now.credito], [premio, premio - 3], `double-up ${i + 1}`);
  }
});

test('demo: with a state file a restarted server keeps its plays, credits, wallets and request log', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'standin-state-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const state = path.join(dir, 'state.json');
  const first = await startServer(['--demo', '--state', state]);
  await call(first, 'loginUser', { ci_usu: 'ana', password: 'x' });
  await call(first, 'tranBilleteraMaquina', { monto: '50000', id_usu: '501', idMaquina: '7' });
  await first.control('script', { endpoint: 'addJugada', replies: [{ kind: 'recordThenDrop' }] });
  const post = (b) =>
    `POST /server/public/api/addJugada HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n` +
    `Content-Length: ${b.length}\r\nConnection: close\r\n\r\n${b}`;
  assert.equal(await rawExchange(first.port, post('refMaq=lost1&idMaquina=7')), '');
  const lost = (await call(first, 'verificacionJugadaPrincipal', { refMaq: 'lost1' })).data.datosPeticionJugadas;
  const credit = await first.control('demo/credit', { idMaquina: '7' });
  await first.stop(); // SIGKILL: nothing is written on the way out

  const second = await startServer(['--demo', '--state', state, '--port', String(first.port)]);
  t.after(second.stop);
  assert.equal(second.port, first.port);
  const found = await call(second, 'verificacionJugadaPrincipal', { refMaq: 'lost1' });
  assert.deepEqual(found.data.datosPeticionJugadas, lost);
  assert.equal((await call(second, 'saldoCuentaUsuario', { id_cliente: '501' })).data.cuenta.saldo, '450000');
  assert.deepEqual(await second.control('demo/credit', { idMaquina: '7' }), credit);
  const log = (await second.control('requests')).requests;
  assert.deepEqual(log.map((r) => [r.endpoint, r.outcome]).slice(0, 4), [
    ['loginUser', 'replied'],
    ['tranBilleteraMaquina', 'replied'],
    ['addJugada', 'recordedThenDropped'],
    ['verificacionJugadaPrincipal', 'replied'],
  ]);
  assert.ok(log.at(-1).seq > log.at(-2).seq, 'numbering goes on');
  const next = (await call(second, 'addJugada', { refMaq: 'next' })).data;
  assert.ok(Number(next.lastid) > Number(lost.lastid), 'play ids go on');
});

test('demo: the machine login answers the credit the demo keeps for that machine, also after a restart', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'standin-login-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const state = path.join(dir, 'state.json');
  const login = (server, code) =>
    call(server, 'loginMaquina', [['codigo_maquina', code], ['contrasena', 'x'], ['id_juego', '1'], ['tokenAndroid', '']]);
  const first = await startServer(['--demo', '--state', state]);
  t.after(first.stop);
  const { idMaquina } = (await call(first, 'addMaquinas', [['cod_maquina', 'dev1'], ['id_local', '1'], ['tokenAndroid', ''], ['password', 'x']])).data;
  await call(first, 'addMaquinas', [['cod_maquina', 'dev2'], ['id_local', '1'], ['tokenAndroid', ''], ['password', 'x']]);
  assert.equal((await login(first, 'dev1')).data.credito_maquina, '0', 'a new machine holds nothing');
  await call(first, 'loginUser', { ci_usu: 'ana', password: 'x' });
  await call(first, 'tranBilleteraMaquina', { monto: '12000', id_usu: '501', idMaquina });
  await first.control('demo/draws', { draws: [{ sorteo_final_sr: 20, rebote_misterioso: 0, duplicado_karuvel: 0 }] });
  await call(first, 'addJugada', { refMaq: 'p1', idMaquina, apuesta: JSON.stringify(['0', '0', '0', '3', '0', '0', '0', '0']) });
  assert.equal((await first.control('demo/credit', { idMaquina })).maquina.credito, 15);
  const answered = (await login(first, 'dev1')).data.credito_maquina;
  assert.equal(answered, '15', 'transfer 12, stake 3, small pear pays 6');
  assert.equal((await login(first, 'dev2')).data.credito_maquina, '0', 'another machine keeps its own');
  await first.stop();

  const second = await startServer(['--demo', '--state', state]);
  t.after(second.stop);
  for (let run = 0; run < 2; run++) assert.equal((await login(second, 'dev1')).data.credito_maquina, '15', `restarted, login ${run + 1}`);

  // Once a play leaves the demo unable to follow the credit, the machine's own last balance report stands.
  await second.control('demo/draws', { draws: [{ sorteo_final_sr: 3 }] });
  await call(second, 'addJugada', { refMaq: 'p2', idMaquina, apuesta: JSON.stringify(['0', '0', '0', '3', '0', '0', '0', '0']) });
  assert.ok((await second.control('demo/credit', { idMaquina })).maquina.desconocido);
  await call(second, 'saldoCuentaUsuario', { id_cliente: '501', credito_maquina: '41', idMaquina });
  assert.equal((await login(second, 'dev1')).data.credito_maquina, '41');
});
