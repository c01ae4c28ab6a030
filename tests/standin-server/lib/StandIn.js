'use strict';
// The stand-in game server: scripted HTTP endpoints, request records, images, a Socket.IO server and the
// control interface the tests drive it with, all on one loopback port. With a state file it writes what
// it keeps (the demo's records and the request log) there as it changes and reads it back at start, so a
// server stopped and started again on the same file goes on where it stopped.
const http = require('http');
const fs = require('fs');
const path = require('path');
const { Server: EngineServer } = require('engine.io');
const { Server: SocketIoServer } = require('socket.io');
const { parseUrlEncoded, parseMultipart } = require('./forms');
const { makePng } = require('./png');
const { Demo } = require('./demo');

const kApiPrefix = '/server/public/api/';
const kImagePrefix = `${kApiPrefix}getImage/`;
const kControlPrefix = '/__control/';
const kRealtimePath = '/socket.io/';
const kMaxBody = 64 * 1024 * 1024;
const kGenericReply = { response: '1', data: {} };
// Control commands that change what a state file keeps (besides every "demo/..." one).
const kKeptByCommand = new Set(['requests/clear', 'demo']);

const kImageTypes = {
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.webp': 'image/webp',
};

function jsonSafe(args) {
  // An emit with an acknowledgement ends with a function, which has no JSON form.
  return args.filter((a) => typeof a !== 'function');
}

class StandIn {
  constructor(options = {}) {
    this.port = options.port || 0;
    this.demoMode = Boolean(options.demo);
    this.imagesDir = options.imagesDir ? path.resolve(options.imagesDir) : null;
    this.verbose = Boolean(options.verbose);
    this.scripts = new Map(); // endpoint -> steps still to play
    this.requests = [];
    this.realtimeEvents = [];
    this.connectionLog = [];
    this.realtimeStopped = false;
    this.realtimeMuted = false;
    this.realtimeSockets = new Set(); // raw TCP sockets that carry Socket.IO traffic
    this.mutedSockets = new Set();
    this.allSockets = new Set();
    this.seq = 0;
    this.demo = new Demo(() => this.realtimeUrl(), { wheelDelayMs: options.demoWheelDelayMs });
    this.stateFile = options.stateFile ? path.resolve(options.stateFile) : null;
    if (this.stateFile) this.loadState();

    this.httpServer = http.createServer((req, res) => this.onRequest(req, res));
    this.httpServer.on('upgrade', (req, socket, head) => this.onUpgrade(req, socket, head));
    this.httpServer.on('connection', (socket) => {
      this.allSockets.add(socket);
      socket.on('close', () => this.allSockets.delete(socket));
    });
    this.httpServer.on('clientError', (err, socket) => socket.destroy());

    // Engine.IO is driven by hand rather than attached, so that a stopped realtime side can refuse
    // connections while the HTTP side keeps answering on the same port.
    this.engine = new EngineServer({
      path: kRealtimePath,
      pingInterval: options.pingIntervalMs || 25000,
      pingTimeout: options.pingTimeoutMs || 20000,
    });
    this.io = new SocketIoServer();
    this.io.bind(this.engine);
    this.io.on('connection', (socket) => this.onRealtimeConnection(socket));
  }

  // ---- state file ----------------------------------------------------------------------------------

  loadState() {
    let text;
    try {
      text = fs.readFileSync(this.stateFile, 'utf8');
    } catch (err) {
      if (err.code === 'ENOENT') return;
      throw err;
    }
    const state = JSON.parse(text);
    if (Array.isArray(state.requests)) this.requests = state.requests;
    if (Number.isInteger(state.seq)) this.seq = state.seq;
    if (state.demo) this.demo.restore(state.demo);
  }

  // The whole state goes to a new file that then takes the old one's name: a server killed at any moment
  // leaves either the state before the change or the one after it, never half of one.
  saveState() {
    if (!this.stateFile) return;
    const text = JSON.stringify({ seq: this.seq, requests: this.requests, demo: this.demo.snapshot() });
    const temp = `${this.stateFile}.tmp`;
    const fd = fs.openSync(temp, 'w');
    try {
      fs.writeSync(fd, text);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(temp, this.stateFile);
  }

  log(...args) {
    if (this.verbose) console.error('[stand-in]', ...args);
  }

  listen() {
    return new Promise((resolve, reject) => {
      this.httpServer.once('error', reject);
      this.httpServer.listen(this.port, '127.0.0.1', () => {
        this.port = this.httpServer.address().port;
        resolve(this.port);
      });
    });
  }

  baseUrl() {
    return `http://127.0.0.1:${this.port}`;
  }

  realtimeUrl() {
    return this.baseUrl();
  }

  close() {
    this.dropRealtime();
    this.engine.close();
    for (const socket of this.allSockets) socket.destroy();
    return new Promise((resolve) => this.httpServer.close(() => resolve()));
  }

  // ---- realtime -------------------------------------------------------------------------------------

  isRealtimeRequest(req) {
    return req.url.startsWith(kRealtimePath);
  }

  adoptRealtimeSocket(socket) {
    if (this.realtimeSockets.has(socket)) return;
    this.realtimeSockets.add(socket);
    socket.on('close', () => {
      this.realtimeSockets.delete(socket);
      this.mutedSockets.delete(socket);
    });
    if (this.realtimeMuted) this.muteSocket(socket);
  }

  muteSocket(socket) {
    if (this.mutedSockets.has(socket)) return;
    this.mutedSockets.add(socket);
    socket.pause();
    socket.cork();
  }

  onUpgrade(req, socket, head) {
    if (!this.isRealtimeRequest(req) || this.realtimeStopped) {
      socket.destroy();
      return;
    }
    this.adoptRealtimeSocket(socket);
    this.engine.handleUpgrade(req, socket, head);
  }

  onRealtimeConnection(socket) {
    const time = Date.now();
    this.connectionLog.push({ kind: 'connect', socketId: socket.id, time, auth: socket.handshake.auth });
    this.log('realtime connect', socket.id);
    socket.onAny((event, ...args) => {
      const hasAck = args.length > 0 && typeof args[args.length - 1] === 'function';
      this.realtimeEvents.push({ event, args: jsonSafe(args), socketId: socket.id, time: Date.now(), ack: hasAck });
      this.log('realtime event', event, JSON.stringify(jsonSafe(args)));
      if (this.demoMode) this.demo.onRealtimeEvent(socket, event);
    });
    socket.on('disconnect', (reason) => {
      this.connectionLog.push({ kind: 'disconnect', socketId: socket.id, time: Date.now(), reason });
      this.log('realtime disconnect', socket.id, reason);
    });
  }

  // Cuts every realtime connection as a crashed server would: no close frame, no disconnect packet, so
  // clients see a lost transport and reconnect.
  dropRealtime() {
    for (const socket of this.realtimeSockets) socket.destroy();
    for (const client of Object.values(this.engine.clients)) client.close(true);
  }

  stopRealtime() {
    this.realtimeStopped = true;
    this.dropRealtime();
  }

  restartRealtime() {
    this.realtimeStopped = false;
    this.setRealtimeMuted(false);
  }

  // A muted realtime side neither reads nor writes: pings and events wait in buffers, as with a
  // frozen process.
  setRealtimeMuted(muted) {
    this.realtimeMuted = muted;
    if (muted) {
      for (const socket of this.realtimeSockets) this.muteSocket(socket);
      return;
    }
    for (const socket of this.mutedSockets) {
      socket.uncork();
      socket.resume();
    }
    this.mutedSockets.clear();
  }

  emitRealtime(event, args, socketId) {
    if (socketId) {
      const socket = this.io.sockets.sockets.get(socketId);
      if (!socket) return 0;
      socket.emit(event, ...args);
      return 1;
    }
    this.io.emit(event, ...args);
    return this.io.sockets.sockets.size;
  }

  realtimeClients() {
    return [...this.io.sockets.sockets.values()].map((s) => ({ id: s.id, auth: s.handshake.auth }));
  }

  // ---- HTTP -----------------------------------------------------------------------------------------

  onRequest(req, res) {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (this.isRealtimeRequest(req)) {
      if (this.realtimeStopped) {
        req.socket.destroy();
        return;
      }
      this.adoptRealtimeSocket(req.socket);
      this.engine.handleRequest(req, res);
      return;
    }
    if (url.pathname.startsWith(kControlPrefix)) {
      this.readBody(req, res, (body) => this.onControl(req, res, url, body));
      return;
    }
    if (url.pathname.startsWith(kApiPrefix)) {
      this.readBody(req, res, (body) => this.onApi(req, res, url, body));
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found');
  }

  readBody(req, res, done) {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > kMaxBody) {
        req.socket.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => done(Buffer.concat(chunks)));
    req.on('error', () => {});
  }

  recordRequest(req, url, body) {
    const headers = [];
    for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    const contentType = req.headers['content-type'] || '';
    const record = {
      seq: ++this.seq,
      time: Date.now(),
      method: req.method,
      path: url.pathname,
      endpoint: '',
      query: [...url.searchParams.entries()],
      headers,
      contentType,
      fields: [],
      files: [],
      body: body.toString('utf8'),
      bodySize: body.length,
      parseError: null,
      outcome: 'pending',
    };
    const type = contentType.split(';')[0].trim().toLowerCase();
    if (type === 'application/x-www-form-urlencoded') {
      record.fields = parseUrlEncoded(body.toString('utf8'));
    } else if (type === 'multipart/form-data') {
      const parsed = parseMultipart(body, contentType);
      record.fields = parsed.fields;
      record.files = parsed.files;
      record.parseError = parsed.error;
    }
    this.requests.push(record);
    this.saveState();
    return record;
  }

  // The steps one request plays: any delays, then one final step (or the default reply).
  takeSteps(endpoint) {
    const queue = this.scripts.get(endpoint);
    const steps = [];
    while (queue && queue.length) {
      const step = queue.shift();
      steps.push(step);
      if (step.kind !== 'delay') break;
    }
    if (queue && queue.length === 0) this.scripts.delete(endpoint);
    return steps;
  }

  defaultReply(endpoint, record) {
    if (!this.demoMode) return kGenericReply;
    return this.demo.reply(endpoint, record) || kGenericReply;
  }

  onApi(req, res, url, body) {
    const record = this.recordRequest(req, url, body);
    const isImage = url.pathname.startsWith(kImagePrefix);
    const rawName = isImage ? url.pathname.slice(kImagePrefix.length) : '';
    const rawEndpoint = url.pathname.slice(kApiPrefix.length);
    record.endpoint = isImage ? 'getImage' : decodeURIComponentSafe(rawEndpoint) ?? rawEndpoint;
    const steps = this.takeSteps(record.endpoint);
    this.log(req.method, record.endpoint, `steps=${JSON.stringify(steps)}`);
    this.playSteps(steps, record, req, res, isImage ? () => this.serveImage(res, rawName, record) : null);
  }

  playSteps(steps, record, req, res, serveDefault) {
    const step = steps.shift();
    if (step && step.kind === 'delay') {
      setTimeout(() => this.playSteps(steps, record, req, res, serveDefault), Number(step.ms) || 0);
      return;
    }
    const answerDefault = () => {
      if (serveDefault) return serveDefault();
      record.outcome = 'replied';
      const reply = this.defaultReply(record.endpoint, record);
      this.saveState();
      sendJson(res, 200, reply);
    };
    if (!step || step.kind === 'default') {
      answerDefault();
      return;
    }
    switch (step.kind) {
      case 'json':
        // A demo server keeps what it answered, so a later lost-play check finds it.
        if (this.demoMode) this.demo.remember(record.endpoint, record, step.value);
        record.outcome = 'replied';
        this.saveState();
        send(res, step.status || 200, JSON.stringify(step.value), step.contentType || 'application/json');
        return;
      case 'body':
        record.outcome = 'replied';
        send(res, step.status || 200, step.body || '', step.contentType || 'text/html; charset=UTF-8');
        return;
      case 'status':
        record.outcome = 'replied';
        send(res, step.status || 500, step.body || '', step.contentType || 'text/html; charset=UTF-8');
        return;
      case 'drop':
        record.outcome = 'dropped';
        this.saveState();
        req.socket.destroy();
        return;
      case 'recordThenDrop':
        // The server did the work (a demo play is remembered) but the answer never arrives.
        if (this.demoMode && !serveDefault) {
          if (step.value) this.demo.remember(record.endpoint, record, step.value);
          else this.defaultReply(record.endpoint, record);
        }
        record.outcome = 'recordedThenDropped';
        this.saveState();
        req.socket.destroy();
        return;
      default:
        record.outcome = 'replied';
        sendJson(res, 500, { error: `unknown scripted step kind "${step.kind}"` });
    }
  }

  serveImage(res, rawName, record) {
    record.outcome = 'replied';
    const name = decodeURIComponentSafe(rawName);
    record.imageName = name;
    if (name === null || name === '' || name.includes('\0') || name.includes('\\') ||
        name.split('/').some((part) => part === '..' || part === '.' || part === '')) {
      send(res, 400, 'bad image name', 'text/plain');
      return;
    }
    if (this.imagesDir) {
      const file = path.resolve(this.imagesDir, name);
      if (!file.startsWith(this.imagesDir + path.sep)) {
        send(res, 400, 'bad image name', 'text/plain');
        return;
      }
      if (fs.existsSync(file) && fs.statSync(file).isFile()) {
        const type = kImageTypes[path.extname(file).toLowerCase()] || 'application/octet-stream';
        send(res, 200, fs.readFileSync(file), type);
        return;
      }
    }
    if (this.demoMode) {
      send(res, 200, makePng(name), 'image/png');
      return;
    }
    send(res, 404, 'no such image', 'text/plain');
  }

  // ---- control --------------------------------------------------------------------------------------

  onControl(req, res, url, body) {
    let input = {};
    if (body.length) {
      try {
        input = JSON.parse(body.toString('utf8'));
      } catch {
        sendJson(res, 400, { error: 'control body is not JSON' });
        return;
      }
    }
    const command = url.pathname.slice(kControlPrefix.length);
    try {
      const output = this.control(command, input, url.searchParams, res);
      if (kKeptByCommand.has(command) || command.startsWith('demo/')) this.saveState();
      if (output !== undefined) sendJson(res, 200, output);
    } catch (err) {
      sendJson(res, 400, { error: err.message });
    }
  }

  control(command, input, params, res) {
    const endpoint = input.endpoint ?? params.get('endpoint');
    switch (command) {
      case 'status':
        return {
          port: this.port,
          demo: this.demoMode,
          realtime: { stopped: this.realtimeStopped, muted: this.realtimeMuted, clients: this.realtimeClients() },
        };
      case 'script': {
        if (!endpoint) throw new Error('script needs "endpoint"');
        if (!Array.isArray(input.replies)) throw new Error('script needs "replies" (an array)');
        const queue = this.scripts.get(endpoint) || [];
        queue.push(...input.replies);
        this.scripts.set(endpoint, queue);
        return { endpoint, pending: queue.length };
      }
      case 'scripts':
        return Object.fromEntries([...this.scripts].map(([name, queue]) => [name, queue]));
      case 'scripts/clear':
        if (endpoint) this.scripts.delete(endpoint);
        else this.scripts.clear();
        return { ok: true };
      case 'requests':
        return { requests: endpoint ? this.requests.filter((r) => r.endpoint === endpoint) : this.requests };
      case 'requests/clear':
        this.requests = [];
        return { ok: true };
      case 'realtime/events': {
        const event = input.event ?? params.get('event');
        return { events: event ? this.realtimeEvents.filter((e) => e.event === event) : this.realtimeEvents };
      }
      case 'realtime/events/clear':
        this.realtimeEvents = [];
        return { ok: true };
      case 'realtime/clients':
        return { clients: this.realtimeClients(), connections: this.connectionLog };
      case 'realtime/emit': {
        if (typeof input.event !== 'string' || !input.event) throw new Error('emit needs "event"');
        const args = input.args === undefined ? [] : input.args;
        if (!Array.isArray(args)) throw new Error('"args" must be an array');
        return { delivered: this.emitRealtime(input.event, args, input.socketId) };
      }
      // Emits the event `count` times at `perSecond` (batches every 10 ms), answering at once: a load a
      // client must bear. "done" in realtime/flood/status says when the last batch has gone out.
      case 'realtime/flood': {
        if (typeof input.event !== 'string' || !input.event) throw new Error('flood needs "event"');
        const args = input.args === undefined ? [] : input.args;
        if (!Array.isArray(args)) throw new Error('"args" must be an array');
        const count = input.count, perSecond = input.perSecond;
        if (!Number.isInteger(count) || count < 1) throw new Error('"count" must be a positive integer');
        if (!Number.isInteger(perSecond) || perSecond < 1) throw new Error('"perSecond" must be a positive integer');
        const flood = { sent: 0, count, done: false };
        this.flood = flood;
        const started = Date.now();
        const timer = setInterval(() => {
          // Catch up with the clock, so a slow tick does not lower the rate.
          const due = Math.min(count, Math.ceil(((Date.now() - started + 10) * perSecond) / 1000));
          for (; flood.sent < due; ++flood.sent) this.emitRealtime(input.event, args, input.socketId);
          if (flood.sent >= count) {
            flood.done = true;
            flood.seconds = (Date.now() - started) / 1000;
            clearInterval(timer);
          }
        }, 10);
        return { scheduled: count };
      }
      case 'realtime/flood/status':
        return this.flood ? { sent: this.flood.sent, done: this.flood.done, seconds: this.flood.seconds }
                          : { sent: 0, done: true };
      case 'realtime/stop':
        this.stopRealtime();
        return { ok: true };
      case 'realtime/restart':
        this.restartRealtime();
        return { ok: true };
      case 'realtime/mute':
        this.setRealtimeMuted(input.muted !== false);
        return { ok: true, muted: this.realtimeMuted };
      // Sets fields of a demo player (created when unknown): "estado", "password", "saldo", "saldoUsd".
      case 'demo/player': {
        if (typeof input.ci !== 'string' || !input.ci) throw new Error('demo/player needs "ci"');
        const player = this.demo.player(input.ci);
        for (const key of ['estado', 'password', 'saldo', 'saldoUsd']) if (key in input) player[key] = input[key];
        return { ok: true };
      }
      case 'demo':
        this.demoMode = input.on !== false;
        return { ok: true, demo: this.demoMode };
      case 'demo/draws':
        return { pending: this.demo.queueDraws(input.draws) };
      case 'demo/pots':
        return { pots: this.demo.setPots(input) };
      // The machine's credit as the demo keeps it, and with "idCliente" that player's wallet.
      case 'demo/credit': {
        const idMaquina = input.idMaquina ?? params.get('idMaquina');
        if (idMaquina === undefined || idMaquina === null) throw new Error('demo/credit needs "idMaquina"');
        return this.demo.creditReport(idMaquina, input.idCliente ?? params.get('idCliente') ?? undefined);
      }
      case 'shutdown':
        sendJson(res, 200, { ok: true });
        res.on('finish', () => this.close().then(() => this.onShutdown && this.onShutdown()));
        return undefined;
      default:
        throw new Error(`unknown control command "${command}"`);
    }
  }
}

function decodeURIComponentSafe(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return null;
  }
}

function send(res, status, body, contentType) {
  const payload = Buffer.isBuffer(body) ? body : Buffer.from(String(body), 'utf8');
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': payload.length });
  res.end(payload);
}

function sendJson(res, status, value) {
  send(res, status, JSON.stringify(value), 'application/json');
}

module.exports = { StandIn };
