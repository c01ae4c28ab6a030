'use strict';
// Demo replies: enough of a game server to play the app locally. It remembers registered machines and
// players, keeps a wallet balance per player, draws every play at random and keeps the reply of each play
// under its reference, so the lost-play check finds plays whose answer was lost. It also keeps each
// machine's credit as the server sees it: transfers in and out, the stake of every recorded play, the
// prize its draw pays on the bets sent, and what each double-up leaves. Values go as JSON strings, as the
// real server sends them. Everything it keeps can be written out and read back (snapshot / restore), so
// a restarted server goes on where it stopped.

const kDrawSettings = {
  conf_sorteos: ['1000000', '0', '0', '0', '0', '0', '0', '0', '1', '1', '1', '1', '1', '1', '533', '141'],
  sorteo_7: '141',
  sorteo_doblar: '8000',
};
const kCoinValue = 1000;
// The machine's pots as the demo keeps them: start value, increment and number of increments, as the
// game data and the club status send them.
const kBluePot = { start: 5000, step: 10, times: 100 };
const kCoconutPot = { start: 3000, step: 5, times: 100 };
const kBonusPanel = 15;
const kCoconutPanels = { 9: 0, 13: 1, 17: 2, 21: 3, 3: 4 }; // panel -> flag: yellow, green, red, orange, blue
const kStartingBalance = 500000;
const kBuyRate = 7250; // guaraníes paid for one dollar
const kSellRate = 7400; // guaraníes asked for one dollar
const kAppUrls = [
  'http://127.0.0.1/karuvel/actualizar',
  'http://127.0.0.1/karuvel/terminos',
  'http://127.0.0.1/karuvel/privacidad',
  'http://127.0.0.1/karuvel/manual',
];
const kClubUrls = ['http://127.0.0.1/club/juego-responsable', 'http://127.0.0.1/club/test'];
// The board's 24 panels from the top left, clockwise, as the machine names them.
const kPanels = ['pina_G', 'manzana_G', 'sandia_C', 'coco_azul', 'sandia_G', 'limon_C', 'limon_G', 'uva_G',
  'uva_C', 'coco_amarillo', 'manzana_G2', 'manzana_C', 'pina_G2', 'coco_verde', 'karuvel_50', 'bonus',
  'karuvel_100', 'coco_rojo', 'limon_G2', 'pera_G', 'pera_C', 'coco_naranja', 'cereza', 'pina_C'];
// The order of the eight bets in a play's "apuesta".
const kBetOrder = ['karuvel', 'sandia', 'uva', 'pera', 'manzana', 'limon', 'pina', 'cereza'];
// The machine counts a double-up run from 1 and completes it when the count reaches 6: on the fifth win.
const kDoubleUpsToComplete = 5;
const kMonthNames = ['ENERO', 'FEBRERO', 'MARZO', 'ABRIL', 'MAYO', 'JUNIO', 'JULIO', 'AGOSTO', 'SEPTIEMBRE',
  'OCTUBRE', 'NOVIEMBRE', 'DICIEMBRE'];

function randomInt(n) {
  return Math.floor(Math.random() * n);
}

function chance(p) {
  return Math.random() < p;
}

function field(record, name) {
  const found = record.fields.find(([n]) => n === name);
  return found ? found[1] : '';
}

function ok(data) {
  return { response: '1', data };
}

function refuse(error, msg, extra = {}) {
  return { response: '0', error, data: { msg, ...extra } };
}

function pad(n, width = 2) {
  return String(n).padStart(width, '0');
}

function dateText(d) {
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

function dateTimeText(d) {
  return `${dateText(d)} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

function money(n) {
  return (Math.round(n * 100) / 100).toString();
}

// What a stop pays on the bets, or null when the draw is one whose prize the demo does not work out
// (coconuts, the bonus pot, a bounce or a duplicate): from then on the machine's credit is unknown.
function plainPrize(bets, drawn) {
  if (drawn.rebote_misterioso === '1' || drawn.duplicado_karuvel === '1') return null;
  const name = kPanels[Number(drawn.sorteo_final_sr)];
  if (name === undefined) return null;
  const [multA, multB] = (drawn.valores_multiplicadores || []).map(Number);
  const small = multB >= 0 && multB <= 2 ? 10 + 5 * multB : 0;
  const big = multA >= 0 && multA <= 2 ? 20 + 10 * multA : 0;
  const fruit = name.replace(/_(G2?|C)$/, '');
  const bet = bets[fruit] || 0;
  if (name === 'cereza') return bet * 5;
  if (name.endsWith('_C')) return bet * 2;
  if (/^(pina|limon|manzana)_G/.test(name)) return bet * small;
  if (/^(pera|uva|sandia)_G/.test(name)) return bet * big;
  if (name === 'karuvel_50') return (bets.karuvel || 0) * 50;
  if (name === 'karuvel_100') return (bets.karuvel || 0) * 100;
  return null;
}

function parseList(text) {
  try {
    const list = JSON.parse(text);
    return Array.isArray(list) ? list.map(Number) : null;
  } catch {
    return null;
  }
}

// A month of account movements behind a new player's balance, newest first: loads and plays across
// the days of this month so far, one of them cancelled, and two of the month before.
function monthOfMovements(balance) {
  const now = new Date();
  const rows = [];
  let saldo = balance;
  const add = (day, monthsBack, concepto, monto, anulado = '0') => {
    const d = new Date(now.getFullYear(), now.getMonth() - monthsBack, day, 10 + (day % 9), (day * 7) % 60, 0);
    rows.push({ fecha: dateTimeText(d), concepto, monto: money(monto), saldo: money(saldo), anulado });
    if (anulado === '0') saldo -= monto;
  };
  const days = now.getDate();
  const concepts = [
    ['Carga Tigo Money', 150000],
    ['Transferencia a máquina', -50000],
    ['Retiro de máquina', 72000],
    ['Carga Personal', 100000],
    ['Transferencia a máquina', -30000],
    ['Extracción', -40000],
    ['Retiro de máquina', 18000],
    ['Carga en agencia', 200000],
  ];
  concepts.forEach(([concepto, monto], i) => {
    const day = Math.max(1, days - Math.floor((i * days) / concepts.length));
    add(day, 0, concepto, monto, i === 5 ? '1' : '0');
  });
  add(20, 1, 'Carga Personal', 80000);
  add(5, 1, 'Transferencia a máquina', -20000);
  return rows;
}

class Demo {
  constructor(realtimeUrl, { wheelDelayMs = 20000 } = {}) {
    this.realtimeUrl = realtimeUrl;
    this.wheelDelayMs = wheelDelayMs;
    this.machines = new Map(); // device code -> { idMaquina, idLocal }
    this.users = new Map(); // user id (ci or nickname) -> player
    this.plays = new Map(); // refMaq -> data answered by addJugada
    this.doubles = new Map(); // refMaq -> data answered by addJugadaDoblado
    this.wheels = new Map(); // id_asignacion_ruleta -> wheel JSON
    this.nextMachineId = 101;
    this.nextClientId = 501;
    this.nextPlayId = 9001;
    this.nextWheelId = 71;
    this.drawQueue = []; // draws set through the control interface, used by the next plays
    this.pots = { bonus: kBluePot.start, bonoCoco: kCoconutPot.start, cocos: [1, 0, 1, 0, 0] };
    // idMaquina -> { credito, jugada (the lastid of its last play), premio (that play's prize still up,
    // which a double-up stakes), ganadas (double-ups won on it in a row), desconocido (why the credit is
    // no longer known, or null) }
    this.credits = new Map();
    // lastid -> { premio, ganadas } of a machine's earlier plays: a double-up sent late for one of them
    // (its app ended before the answer) stakes that play's prize, not the one up now.
    this.earlierPrizes = new Map();
    // idMaquina -> the machine credit the app last reported with its balance request: what a machine
    // login answers once the demo can no longer follow the credit itself.
    this.reported = new Map();
  }

  // Everything the demo keeps, as plain JSON.
  snapshot() {
    return {
      machines: [...this.machines],
      users: [...this.users],
      plays: [...this.plays],
      doubles: [...this.doubles],
      wheels: [...this.wheels],
      credits: [...this.credits],
      earlierPrizes: [...this.earlierPrizes],
      reported: [...this.reported],
      nextMachineId: this.nextMachineId,
      nextClientId: this.nextClientId,
      nextPlayId: this.nextPlayId,
      nextWheelId: this.nextWheelId,
      drawQueue: this.drawQueue,
      pots: this.pots,
    };
  }

  restore(state) {
    for (const key of ['machines', 'users', 'plays', 'doubles', 'wheels', 'credits', 'earlierPrizes', 'reported']) {
      if (Array.isArray(state[key])) this[key] = new Map(state[key]);
    }
    for (const key of ['nextMachineId', 'nextClientId', 'nextPlayId', 'nextWheelId']) {
      if (Number.isInteger(state[key])) this[key] = state[key];
    }
    if (Array.isArray(state.drawQueue)) this.drawQueue = state.drawQueue;
    if (state.pots) this.pots = state.pots;
  }

  machineCredit(idMaquina) {
    const key = String(idMaquina || '');
    let entry = this.credits.get(key);
    if (!entry) {
      entry = { credito: 0, jugada: null, premio: 0, ganadas: 0, desconocido: null };
      this.credits.set(key, entry);
    }
    return entry;
  }

  // What a machine login answers as the machine's credit: the demo's own figure while it can follow it,
  // else the credit the app last reported with a balance request, when it made one.
  loginCredit(idMaquina) {
    const entry = this.machineCredit(idMaquina);
    if (!entry.desconocido) return entry.credito;
    return this.reported.get(String(idMaquina)) ?? entry.credito;
  }

  // The machine's credit and its player's wallet as this server has them (control "demo/credit").
  creditReport(idMaquina, idCliente) {
    const entry = this.machineCredit(idMaquina);
    const report = { maquina: { ...entry } };
    if (idCliente !== undefined) {
      const player = this.playerById(idCliente);
      report.billetera = { saldo: player.saldo, saldoUsd: player.saldoUsd };
    }
    return report;
  }

  // A play recorded: its stake leaves the machine and its prize comes up. The prize before it was taken
  // into the credit by the press that started this play.
  settlePlay(record, data) {
    const entry = this.machineCredit(field(record, 'idMaquina'));
    if (entry.jugada !== null) this.earlierPrizes.set(entry.jugada, { premio: entry.premio, ganadas: entry.ganadas });
    entry.jugada = data && data.lastid !== undefined ? String(data.lastid) : null;
    entry.premio = 0;
    entry.ganadas = 0;
    if (entry.desconocido) return;
    if (field(record, 'creditoBono') === '1') {
      entry.desconocido = 'a play on the promotional credit';
      return;
    }
    const list = parseList(field(record, 'apuesta'));
    const drawn = data && data.sorteos && data.sorteos.sorteos;
    if (!list || list.length !== kBetOrder.length || !drawn) {
      entry.desconocido = 'a play without its bets or its draw';
      return;
    }
    const bets = Object.fromEntries(kBetOrder.map((name, i) => [name, list[i]]));
    const stake = list.reduce((a, b) => a + b, 0);
    const prize = plainPrize(bets, drawn);
    if (prize === null) {
      entry.desconocido = `a stop the demo does not pay (${JSON.stringify(drawn)})`;
      return;
    }
    entry.credito += prize - stake;
    entry.premio = prize;
  }

  // A double-up recorded: it stakes the prize up on the play it names ("idJugada"; the last play when
  // it names none this server knows), as this server knows it; a win pays twice that (the one that
  // completes the run rounded up to the next hundred), a lost one gives it back on the lucky chance (7)
  // and keeps the run.
  settleDouble(record, data) {
    const entry = this.machineCredit(field(record, 'idMaquina'));
    if (entry.desconocido) return;
    const choice = parseList(field(record, 'apuesta'));
    const drawn = data && data.sorteos;
    if (!choice || choice.length !== 2 || !drawn) {
      entry.desconocido = 'a double-up without its choice or its draw';
      return;
    }
    const [low, high] = choice;
    const side = Number(drawn.sorteo_doblado);
    const id = field(record, 'idJugada');
    const up = id !== entry.jugada && this.earlierPrizes.has(id) ? this.earlierPrizes.get(id) : entry;
    const stake = up.premio;
    const wins = ((side === 2 || side === 3) && high === 1) || ((side === 0 || side === 1) && low === 1);
    let result = 0;
    if (wins) {
      result = 2 * stake;
      up.ganadas += 1;
      if (up.ganadas === kDoubleUpsToComplete) result = (Math.floor(result / 100) + 1) * 100;
    } else if (Number(drawn.sorteo_oportunidad) === 7) {
      result = stake; // and the run goes on
    } else {
      up.ganadas = 0;
    }
    entry.credito += result - stake;
    up.premio = result;
  }

  // The next plays' draws: each entry replaces those keys of a random draw (control "demo/draws").
  queueDraws(draws) {
    if (!Array.isArray(draws)) throw new Error('"draws" must be an array');
    this.drawQueue.push(...draws);
    return this.drawQueue.length;
  }

  // The pots' figures the game data reports (control "demo/pots").
  setPots({ bonus, bonoCoco, cocos } = {}) {
    if (bonus !== undefined) this.pots.bonus = Number(bonus);
    if (bonoCoco !== undefined) this.pots.bonoCoco = Number(bonoCoco);
    if (cocos !== undefined) {
      if (!Array.isArray(cocos) || cocos.length !== 5) throw new Error('"cocos" must be five flags');
      this.pots.cocos = cocos.map((c) => (Number(c) ? 1 : 0));
    }
    return this.pots;
  }

  // The pots follow each play as the machine pays them: a pot paid grows by one increment, and past its
  // last increment starts again.
  settlePots(stop) {
    const refill = (value, pot) => {
      const next = value + pot.step;
      return next > pot.start + pot.times * pot.step ? pot.start : next;
    };
    if (stop === kBonusPanel) this.pots.bonus = refill(this.pots.bonus, kBluePot);
    const flag = kCoconutPanels[stop];
    if (flag === undefined) return;
    this.pots.cocos[flag] = 1;
    if (this.pots.cocos.every((c) => c === 1)) {
      this.pots.bonoCoco = refill(this.pots.bonoCoco, kCoconutPot);
      this.pots.cocos = [0, 0, 0, 0, 0];
    }
  }

  draw() {
    const drawn = {
      valores_multiplicadores: [String(randomInt(3)), String(randomInt(3))],
      duplicado_karuvel: chance(0.05) ? '1' : '0',
      rebote_misterioso: chance(0.05) ? '1' : '0',
      ayuda_doblar: String(randomInt(4)),
      sorteo_final_sr: String(randomInt(24)),
      sorteo_final_cr: [String(randomInt(24)), String(randomInt(24)), String(randomInt(24))],
      random_tipo_rebote: String(randomInt(3)),
    };
    const scripted = this.drawQueue.shift() || {};
    for (const [key, value] of Object.entries(scripted)) {
      drawn[key] = Array.isArray(value) ? value.map(String) : String(value);
    }
    this.settlePots(Number(drawn.sorteo_final_sr));
    return drawn;
  }

  machineData(code) {
    const machine = this.machines.get(code);
    return {
      id_local: String(machine.idLocal),
      id_sucursal: '1',
      urls_veralto: kClubUrls,
      urls_karuvel: kAppUrls,
      moneda: String(kCoinValue),
      id_mf: String(machine.idMaquina + 1000),
      versionTerminosCondiciones: '1',
      versionPoliticaPrivacidad: '1',
      idMaquina: String(machine.idMaquina),
    };
  }

  player(id) {
    let player = this.users.get(id);
    if (!player) {
      player = {
        idCliente: this.nextClientId++,
        ci: id,
        password: null, // unknown players may sign in with any password
        nickname: id,
        telefono: '595981000000',
        email: `${id}@demo.invalid`,
        saldo: kStartingBalance,
        saldoUsd: 0,
        estado: 3,
        puntos: 35.5,
        movimientos: monthOfMovements(kStartingBalance),
      };
      this.users.set(id, player);
    }
    return player;
  }

  playerById(idCliente) {
    const id = Number(idCliente);
    for (const p of this.users.values()) if (p.idCliente === id) return p;
    return this.player(`cliente${idCliente}`);
  }

  addMovement(player, concepto, monto) {
    player.movimientos.unshift({
      fecha: dateTimeText(new Date()),
      concepto,
      monto: money(monto),
      saldo: money(player.saldo),
      anulado: '0',
    });
  }

  // The reply for an endpoint, or null for an endpoint the demo does not know.
  reply(endpoint, record) {
    const handler = this.handlers()[endpoint];
    return handler ? handler(record) : null;
  }

  handlers() {
    return {
      loginApp: () =>
        ok({
          token: `demo-${Date.now().toString(36)}`,
          tiposJuegos: [
            { id_juego: '1', estado_juego: '0' },
            { id_juego: '2', estado_juego: '0' },
          ],
          urlPoliticaAzar: 'http://127.0.0.1/karuvel/politica-azar',
          validacionGeolocalizacion: '0',
          autoAddMaquina: '1',
          urlWebsocket: this.realtimeUrl(),
        }),

      loginMaquina: (r) => {
        const code = field(r, 'codigo_maquina');
        if (!this.machines.has(code)) return refuse('errorcodigo', 'Maquina no registrada');
        return ok({
          ...kDrawSettings,
          ganancia_max: '',
          credito_maquina: String(this.loginCredit(this.machines.get(code).idMaquina)),
          ...this.machineData(code),
          url_compra_bonos: 'http://127.0.0.1/club/compra-bonos',
          urlRecuperacionPass: 'http://127.0.0.1/karuvel/recuperar',
        });
      },

      addMaquinas: (r) => {
        const code = field(r, 'cod_maquina');
        if (!code) return refuse('error', 'Codigo de maquina vacio');
        if (!this.machines.has(code)) {
          this.machines.set(code, { idMaquina: this.nextMachineId++, idLocal: Number(field(r, 'id_local')) || 1 });
        }
        return ok(this.machineData(code));
      },

      datosMaquina: () =>
        ok({
          bonus: String(this.pots.bonus),
          bono_cocos: String(this.pots.bonoCoco),
          combinacion_cocos: this.pots.cocos.join(','),
          bonus_ini_maquina: String(kBluePot.start),
          bono_coco_maquina_inicial: String(kCoconutPot.start),
          combi_coco_maquina_ini: '1,0,1,0,0',
          valorIncrBonus: String(kBluePot.step),
          vecesIncrBonus: String(kBluePot.times),
          valor_incr_bono_coco: String(kCoconutPot.step),
          veces_incr_bono_coco: String(kCoconutPot.times),
        }),

      loginUser: (r) => {
        const id = field(r, 'ci_usu');
        const known = this.users.get(id);
        if (known && known.password !== null && known.password !== field(r, 'password')) {
          return refuse('errorcontrasena', 'Contraseña incorrecta', {
            urlRecuperacionPass: 'http://127.0.0.1/karuvel/recuperar',
          });
        }
        const player = this.player(id);
        return ok({
          ...kDrawSettings,
          ganancia_max: '',
          id_usu: String(player.idCliente),
          ruc_cliente: player.ci,
          nickname: player.nickname,
          telefono: player.telefono,
          email: player.email,
          formatoMonedaBilletera: 'N2',
          urlPasarela: 'http://127.0.0.1/karuvel/pasarela',
          notificacionCliente: [
            {
              id_nc: '1',
              titulo_nc: 'Bienvenido',
              mensaje_nc: 'Gracias por jugar en el servidor de demostración.',
              fecha_nc: dateTimeText(new Date()),
              link: '',
            },
          ],
          urlWebsocket: this.realtimeUrl(),
          listaRuletasJugadas: [],
          listaRuletasTiempo: [],
          idMoneda: '1',
        });
      },

      addUsuario: (r) => {
        const nickname = field(r, 'nickname');
        if (!nickname) return refuse('error', 'Debe ingresar un nombre de usuario');
        if (this.users.has(nickname)) return refuse('usuario_existente', 'El usuario ya existe');
        const player = this.player(nickname);
        player.password = field(r, 'password');
        player.telefono = field(r, 'codPaisTelefono') + field(r, 'telefono_usu');
        player.email = field(r, 'email');
        return ok({ codigo_validacion: '0', idCliente: String(player.idCliente) });
      },

      // The photo has to come as the file part "imagen_ci"; the account then waits for verification.
      verificarDatos: (r) => {
        const photo = (r.files || []).find((f) => f.name === 'imagen_ci');
        if (!photo || !photo.size) return refuse('error', 'Falta la foto del documento');
        const player = this.users.get(field(r, 'ci_usu')) || this.playerById(field(r, 'idCliente'));
        player.estado = 1;
        return ok({ estado_usu: '1' });
      },
      cambiarContrasena: (r) => {
        const player = this.users.get(field(r, 'ci_usu'));
        if (player && player.password !== null && player.password !== field(r, 'password_viejo')) {
          return refuse('errorcontrasena', 'La contraseña actual no coincide');
        }
        if (player) player.password = field(r, 'password_nuevo');
        return ok({});
      },
      cambiarDatosPersonales: (r) => {
        const player = this.playerById(field(r, 'idCliente'));
        player.nickname = field(r, 'nickname');
        player.telefono = field(r, 'telefono');
        player.email = field(r, 'email');
        return ok({});
      },
      validacionTelefono: () => ok({}),
      restriccionAplicacionPorPais: () => ok({ estadoPais: '1', urlPoliticaAzar: '' }),

      saldoCuentaUsuario: (r) => {
        const player = this.playerById(field(r, 'id_cliente'));
        const held = Number(field(r, 'credito_maquina'));
        if (field(r, 'idMaquina') && field(r, 'credito_maquina') !== '' && Number.isInteger(held)) {
          this.reported.set(String(field(r, 'idMaquina')), held);
        }
        return ok({
          contactos: '<p><b>Soporte</b><br>Tel: 0981 000 000<br>soporte@demo.invalid</p>',
          cuenta: { saldo: money(player.saldo) },
          estado_cliente: String(player.estado),
          id_cliente: String(player.idCliente),
          urls_veralto: kClubUrls,
          urls_karuvel: kAppUrls,
          gananciaMaxima: '',
          teloperadoras: {
            consulta: '0981000001',
            claro: '0991000002',
            tigo: '0981000003',
            aquipago: '0971000004',
            pagoexpress: '0961000005',
          },
          url_carga_personal: 'http://127.0.0.1/karuvel/carga-personal?t={0}&tel={1}&monto={2}',
          urlWebsocket: this.realtimeUrl(),
          urlNuestraWeb: 'http://127.0.0.1/karuvel',
        });
      },

      tranBilleteraMaquina: (r) => this.walletToMachine(r, Number(field(r, 'monto'))),
      tranBilleteraMaquinaFree: (r) => {
        const player = this.playerById(field(r, 'id_usu'));
        this.addMovement(player, 'Carga gratuita', 0);
        this.machineCredit(field(r, 'idMaquina')).credito += 100;
        return ok({ creditoTotalNuevo: '100' });
      },
      tranMaquinaBilletera: (r) => {
        const player = this.playerById(field(r, 'idCliente'));
        const monto = Number(field(r, 'monto')) || 0;
        const credits = Math.round(monto / kCoinValue);
        // The machine reports what it keeps after the transfer: it cannot give more than it holds.
        if (!(credits > 0)) return refuse('error', 'Monto invalido');
        if (Number(field(r, 'credito_maquina')) < 0) return refuse('excedido', 'La maquina no tiene ese credito');
        player.saldo += credits * kCoinValue;
        this.addMovement(player, 'Retiro de maquina', credits * kCoinValue);
        this.machineCredit(field(r, 'idMaquina')).credito -= credits;
        return ok({ creditoTotalNuevo: String(credits) });
      },

      addJugada: (r) => {
        // One play per reference: a reference sent again gets the play it already has.
        const ref = field(r, 'refMaq');
        if (ref && this.plays.has(ref)) return ok(this.plays.get(ref));
        const data = {
          ...kDrawSettings,
          ganancia_max: '',
          promocion: chance(0.03) ? [{ mensaje: '¡Ganaste la promoción de demostración!', id_pp: String(randomInt(1000)) }] : [],
          lastid: String(this.nextPlayId++),
          urlWebsocket: this.realtimeUrl(),
          sorteos: { sorteos: this.draw() },
        };
        if (ref) this.plays.set(ref, data);
        this.settlePlay(r, data);
        return ok(data);
      },
      confirmPremioPromo: () => ok({}),

      addJugadaDoblado: (r) => {
        const ref = field(r, 'refMaq');
        if (ref && this.doubles.has(ref)) return ok(this.doubles.get(ref));
        const data = {
          sorteos: {
            sorteo_oportunidad: String(chance(0.1) ? 7 : [1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13][randomInt(12)]),
            sorteo_doblado: String(randomInt(4)),
          },
        };
        if (ref) this.doubles.set(ref, data);
        this.settleDouble(r, data);
        return ok(data);
      },
      // A recovered main play also says what is left of the promotional credit.
      verificacionJugadaPrincipal: (r) => this.verification(this.plays, field(r, 'refMaq'), { creditoBono: '0' }),
      verificacionJugadaDoblado: (r) => this.verification(this.doubles, field(r, 'refMaq')),

      movimientosUsuario: (r) => {
        const player = this.playerById(field(r, 'id_usu'));
        const now = new Date();
        const lastMonth = new Date(now.getFullYear(), now.getMonth() - 1, 1);
        const month = field(r, 'mes');
        const rows = month
          ? player.movimientos.filter((m) => m.fecha.slice(0, 7) === month.slice(0, 7))
          : player.movimientos;
        return ok({
          filter: [{ fecha: dateText(now) }, { fecha: dateText(lastMonth) }],
          content: rows,
        });
      },
      obtenerCotizacion: (r) => {
        const player = this.playerById(field(r, 'idCliente'));
        return ok({
          compra: String(kBuyRate),
          venta: String(kSellRate),
          saldoActualClienteUsd: money(player.saldoUsd),
          saldoActualClientePry: money(player.saldo),
        });
      },
      // Tipo 0 gives guaraníes for dollars at the sell rate, 1 gives dollars for guaraníes at the buy rate.
      cambioBilletera: (r) => {
        const player = this.playerById(field(r, 'idCliente'));
        const monto = Number(field(r, 'montoCambio'));
        const tipo = field(r, 'tipoOperacion');
        if (!(monto > 0) || (tipo !== '0' && tipo !== '1')) return refuse('error', 'Monto no permitido');
        if (tipo === '0') {
          if (monto > player.saldo) return refuse('error', 'Saldo insuficiente');
          player.saldo -= monto;
          player.saldoUsd += Math.round((monto / kSellRate) * 100) / 100;
          this.addMovement(player, 'Cambio a dólares', -monto);
        } else {
          if (monto > player.saldoUsd) return refuse('error', 'Saldo insuficiente');
          player.saldoUsd -= monto;
          player.saldo += monto * kBuyRate;
          this.addMovement(player, 'Cambio a guaraníes', monto * kBuyRate);
        }
        return ok({});
      },
      soporte: () => ok({}),
      autoExclusion: () => ok({}),

      cargaBotonPago: (r) =>
        ok({
          operadora: {
            tigo: { url: 'http://127.0.0.1/karuvel/pago-tigo' },
            personal: { idTrans: String(randomInt(100000)), monto: field(r, 'monto') || '0' },
          },
        }),
      peticionTransferenciaCarga: () => ok({}),
      pagarTigo: (r) => this.walletToOperator(r),
      cargaTm: () => ok({}),

      fidelidad: (r) => {
        const player = this.playerById(field(r, 'id_usu'));
        const now = new Date();
        return ok({
          puntos: String(player.puntos),
          // One record a month for the last five months; a month without play earns "0".
          array: ['120.5', '80', '0', '245.75', '60'].map((puntos, i) => ({
            puntos,
            fecha: dateText(new Date(now.getFullYear(), now.getMonth() - 1 - i, 10 + i)),
          })),
          fid: '1',
          mes: '6',
          url_compra_bonos: 'http://127.0.0.1/club/compra-bonos',
          urls_veralto: kClubUrls,
          urls_karuvel: kAppUrls,
          bonus_ini_maquina: String(kBluePot.start),
          valorIncrBonus: String(kBluePot.step),
          vecesIncrBonus: String(kBluePot.times),
          bono_coco_maquina_inicial: String(kCoconutPot.start),
          valor_incr_bono_coco: String(kCoconutPot.step),
          veces_incr_bono_coco: String(kCoconutPot.times),
          mensajePublicitario: `Servidor de demostración · ${kMonthNames[now.getMonth()]} ${now.getFullYear()}`,
          mensajesSorteo: [{ id_promo: '1', mensajesPublicitarios: 'Sorteo de demostración todos los viernes' }],
        });
      },
      // The club's address signs the player in: its session rides in the query.
      loginClubVeraltoApp: (r) =>
        ok({
          urlVeralto: `http://127.0.0.1/club/${field(r, 'target')}?cliente=${field(r, 'idCliente')}&sesion=${randomInt(1e9)}`,
        }),

      addJugadaRuleta: (r) => {
        const wheel = this.wheels.get(field(r, 'idAsignacionRuleta'));
        const segments = wheel ? wheel.ruleta : [{ id_ruleta_det: '1' }];
        return ok({ resultadoFinal: segments[randomInt(segments.length)].id_ruleta_det });
      },
      confirmarRuleta: () => ok({}),
    };
  }

  walletToMachine(r, monto) {
    const player = this.playerById(field(r, 'id_usu'));
    if (!(monto > 0)) return refuse('error', 'Monto invalido');
    if (monto > player.saldo) return refuse('excedido', 'Saldo insuficiente en la billetera');
    const credits = Math.floor(monto / kCoinValue);
    player.saldo -= credits * kCoinValue;
    this.addMovement(player, 'Carga a maquina', -credits * kCoinValue);
    this.machineCredit(field(r, 'idMaquina')).credito += credits;
    return ok({ creditoTotalNuevo: String(credits) });
  }

  // A withdrawal to a payment operator: the operator confirms at once, so the wallet pays it now.
  walletToOperator(r) {
    const player = this.playerById(field(r, 'idUsu'));
    const monto = Number(field(r, 'monto'));
    if (!Number.isInteger(monto) || monto <= 0) return refuse('error', 'Monto invalido');
    if (monto > player.saldo) return refuse('excedido', 'Saldo insuficiente en la billetera');
    player.saldo -= monto;
    this.addMovement(player, `Retiro ${field(r, 'empresa')}`, -monto);
    return ok({});
  }

  // A scripted play or double-up reply (an envelope) kept under its reference as if drawn here.
  // A reference already kept keeps its first play, as for drawn ones.
  remember(endpoint, record, envelope) {
    const store = { addJugada: this.plays, addJugadaDoblado: this.doubles }[endpoint];
    const ref = field(record, 'refMaq');
    if (!store || !envelope || envelope.response !== '1') return;
    if (ref && store.has(ref)) return;
    if (ref) store.set(ref, envelope.data);
    if (endpoint === 'addJugada') this.settlePlay(record, envelope.data);
    else this.settleDouble(record, envelope.data);
  }

  verification(store, ref, extra = {}) {
    const data = store.get(ref);
    if (!data) return ok({ jugadaExistente: '0' });
    return ok({ jugadaExistente: '1', datosPeticionJugadas: { ...data, ...extra } });
  }

  // A time wheel for a player who just announced themself, as the server grants them now and then.
  makeWheel() {
    const id = String(this.nextWheelId++);
    const wheel = {
      id_asignacion_ruleta: id,
      por_jugada: '1',
      tope: dateTimeText(new Date(Date.now() + 86400000)),
      cantidad: '0',
      titulo: 'Ruleta de demostración',
      ruleta: [
        ['100 creditos', '#E53935', '1'],
        ['Sigue intentando', '#1E88E5', '3'],
        ['50 creditos', '#43A047', '1'],
        ['Sigue intentando', '#FDD835', '3'],
        ['200 creditos', '#8E24AA', '1'],
        ['Sigue intentando', '#FB8C00', '3'],
      ].map(([nombre, color, tipo], i) => ({
        id_ruleta_det: String(Number(id) * 100 + i),
        tipo_premio: tipo,
        color_fondo: color,
        imagen_fondo: '',
        nombre,
      })),
    };
    this.wheels.set(id, wheel);
    return wheel;
  }

  // Realtime side of the demo: an announced player gets a time wheel a little later.
  onRealtimeEvent(socket, event) {
    if (event !== 'addUser' || socket.data.demoWheelTimer) return;
    socket.data.demoWheelTimer = setTimeout(() => {
      if (!socket.connected) return;
      socket.emit('captureCommand', JSON.stringify({ command: 'ruletaPorTiempo', data: this.makeWheel() }));
    }, this.wheelDelayMs);
    socket.on('disconnect', () => clearTimeout(socket.data.demoWheelTimer));
  }
}

module.exports = { Demo };
