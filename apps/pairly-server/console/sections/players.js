// Players: find a player, see everything kept about them, and (support) put their account right.
import { clear, confirmChange, el, errorText, section, table, when } from '../dom.js';

const PAGE = 25;

function playerLink(context, id, text) {
  return el('a', { href: `#/players/${encodeURIComponent(id)}`, class: 'mono', text: text || id });
}

function name(value) { return value === null || value === undefined ? '–' : value; }

async function renderSearch(view, context, params) {
  const [q = '', by = 'any', offsetText = '0'] = params;
  const offset = Number(offsetText) || 0;
  const form = el('form', { class: 'filters', id: 'player-search' },
    el('label', {}, 'Find ', el('input', { name: 'q', value: q, placeholder: 'player id, display name, e-mail, device or custom id', size: 48, required: true })),
    el('label', {}, 'by ', el('select', { name: 'by' },
      [['any', 'anything'], ['id', 'player id'], ['name', 'display name'], ['email', 'e-mail'], ['device', 'device id'], ['custom', 'custom id']]
        .map(([value, text]) => el('option', { value, selected: value === by, text })))),
    el('button', { type: 'submit', text: 'Search' }));
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    context.navigate(form.elements.q.value.trim(), form.elements.by.value, '0');
  });
  view.append(el('h1', { text: 'Players' }), form);
  if (!q) { form.elements.q.focus(); return; }

  const found = await context.api.get('/players/search', { q, by, offset, limit: PAGE });
  const results = section(`Results for “${q}”`,
    table([
      { title: 'Player id', value: (p) => playerLink(context, p.playerId) },
      { title: 'Display name', value: (p) => name(p.displayName) },
      { title: 'Matched by', value: (p) => p.matchedBy },
      { title: 'Created', value: (p) => when(p.createdAt) },
      { title: 'Last sign-in', value: (p) => when(p.lastSignIn) },
    ], found.players, 'No player matches.'));
  results.id = 'search-results';
  const pager = el('div', { class: 'pager' });
  if (offset > 0) pager.append(el('button', { type: 'button', class: 'secondary', text: '← Previous', onclick: () => context.navigate(q, by, String(Math.max(0, offset - PAGE))) }));
  if (found.more) pager.append(el('button', { type: 'button', class: 'secondary', text: 'Next →', onclick: () => context.navigate(q, by, String(offset + PAGE)) }));
  if (pager.childElementCount) results.append(pager);
  view.append(results);
}

function notice(view, text, kind = 'ok') {
  const line = el('p', { class: `notice ${kind}`, role: 'status', text });
  view.prepend(line);
  return line;
}

// Grant or charge: currency, amount, reason; the page says exactly what will change before it does.
function balanceForm(view, context, page, reload) {
  const p = page.player;
  const form = el('form', { class: 'change', id: 'balance-change' },
    el('select', { name: 'code', 'aria-label': 'currency' }, page.currencies.map((code) => el('option', { value: code, text: code }))),
    el('input', { name: 'amount', type: 'number', min: 1, step: 1, required: true, placeholder: 'amount', 'aria-label': 'amount', class: 'amount' }),
    el('input', { name: 'reason', required: true, maxlength: 200, placeholder: 'reason (required)', title: 'Kept in the ledger and the admin trail', 'aria-label': 'reason', class: 'reason' }),
    el('button', { type: 'submit', name: 'grant', value: 'grant', text: 'Grant' }),
    el('button', { type: 'submit', name: 'charge', value: 'charge', class: 'secondary', text: 'Charge' }));
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const kind = event.submitter && event.submitter.value === 'charge' ? 'charge' : 'grant';
    const code = form.elements.code.value;
    const amount = Number(form.elements.amount.value);
    const reason = form.elements.reason.value.trim();
    if (!Number.isInteger(amount) || amount < 1 || !reason) {
      notice(view, 'Give a whole amount from 1 and a reason.', 'error');
      return;
    }
    const balance = (page.balances.find((b) => b.code === code) || { amount: 0 }).amount;
    const after = kind === 'grant' ? balance + amount : balance - amount;
    const who = p.displayName ? `${p.playerId} (“${p.displayName}”)` : p.playerId;
    const message = kind === 'grant'
      ? `Grant ${amount} ${code} to ${who}: ${code} goes from ${balance} to ${after}. Reason: “${reason}”.`
      : `Charge ${amount} ${code} from ${who}: ${code} goes from ${balance} to ${after}. Reason: “${reason}”.`;
    if (!(await confirmChange(message))) return;
    try {
      const done = await context.api.post(`/players/${kind}`, { playerId: p.playerId, code, amount, reason });
      await reload(`${code} is now ${done.balance}.`);
    } catch (error) {
      notice(view, errorText(error), 'error');
    }
  });
  return form;
}

function ledgerPanel(context, page) {
  const p = page.player;
  const body = el('div', { id: 'ledger' });
  const filters = el('form', { class: 'filters' },
    el('select', { name: 'code', 'aria-label': 'ledger currency' }, el('option', { value: '', text: 'every currency' }),
      page.currencies.map((code) => el('option', { value: code, text: code }))),
    el('select', { name: 'source', 'aria-label': 'ledger source' }, el('option', { value: '', text: 'every source' }),
      page.sources.map((source) => el('option', { value: source, text: source }))),
    el('button', { type: 'submit', class: 'secondary', text: 'Filter' }));
  const pages = [];  // the "before" of each page shown, for going back
  const show = async (before) => {
    const ledger = before === 0 && !filters.elements.code.value && !filters.elements.source.value
      ? page.ledger
      : await context.api.get('/players/ledger', { id: p.playerId, code: filters.elements.code.value, source: filters.elements.source.value, before });
    clear(body).append(table([
      { title: 'When', value: (r) => when(r.at) },
      { title: 'Currency', value: (r) => r.code },
      { title: 'Change', class: 'number', value: (r) => (r.delta > 0 ? `+${r.delta}` : String(r.delta)) },
      { title: 'Balance after', class: 'number', value: (r) => String(r.balanceAfter) },
      { title: 'Source', value: (r) => r.source },
      { title: 'Reason', class: 'wrap', value: (r) => r.reason || '–' },
    ], ledger.rows, 'No ledger rows.'));
    const pager = el('div', { class: 'pager' });
    if (pages.length) pager.append(el('button', { type: 'button', class: 'secondary', text: '← Newer', onclick: () => { pages.pop(); show(pages.length ? pages[pages.length - 1] : 0); } }));
    if (ledger.nextBefore) pager.append(el('button', { type: 'button', class: 'secondary', text: 'Older →', onclick: () => { pages.push(ledger.nextBefore); show(ledger.nextBefore); } }));
    if (pager.childElementCount) body.append(pager);
  };
  filters.addEventListener('submit', (event) => { event.preventDefault(); pages.length = 0; show(0); });
  show(0);
  return section('Ledger', filters, body);
}

async function renderPlayer(view, context, id) {
  const page = await context.api.get('/players/get', { id });
  const p = page.player;
  const reload = async (message) => {
    clear(view);
    await renderPlayer(view, context, id);
    if (message) notice(view, message);
  };
  const ask = async (message, path, body, done) => {
    const answer = await confirmChange(message, true);
    if (!answer) return;
    if (!answer.reason) { notice(view, 'A change needs a reason.', 'error'); return; }
    try {
      await context.api.post(path, { ...body, reason: answer.reason });
      await reload(done);
    } catch (error) {
      notice(view, errorText(error), 'error');
    }
  };

  view.append(el('div', { class: 'title' },
    el('h1', {}, el('span', { id: 'player-name', text: name(p.displayName) }), ' ', el('span', { class: 'mono muted', text: p.playerId })),
    el('a', { href: '#/players', class: 'back', text: '← Search' })));
  view.append(el('dl', { class: 'facts' },
    el('dt', { text: 'Created' }), el('dd', { text: when(p.createdAt) }),
    el('dt', { text: 'Last sign-in' }), el('dd', { text: when(p.lastSignIn) }),
    el('dt', { text: 'Entity' }), el('dd', { class: 'mono', text: p.entityId }),
    el('dt', { text: 'User name' }), el('dd', { text: name(p.username) })));

  const balances = section('Balances', table([
    { title: 'Currency', value: (b) => b.code },
    { title: 'Balance', class: 'number', value: (b) => String(b.amount) },
  ], page.balances, 'No balances.'));
  balances.id = 'balances';
  if (context.canChange) balances.append(balanceForm(view, context, page, reload));

  const inventory = section('Inventory', table([
    { title: 'Item', value: (i) => i.itemId },
    { title: 'Class', value: (i) => i.itemClass },
    { title: 'Uses left', class: 'number', value: (i) => (i.remainingUses === null ? '–' : String(i.remainingUses)) },
    { title: 'Price', value: (i) => i.price },
    { title: 'Acquired', value: (i) => when(i.acquiredAt) },
    ...(context.canChange ? [{ title: '', value: (i) => el('button', { type: 'button', class: 'small danger', text: 'Revoke',
      onclick: () => ask(`Revoke ${i.itemId} (instance ${i.instanceId}) from ${p.playerId}: the item leaves the inventory.`,
        '/players/revoke-item', { playerId: p.playerId, instanceId: i.instanceId }, `${i.itemId} was revoked.`) }) }] : []),
  ], page.inventory, 'No items.'));

  const lock = page.signInLock;
  const signIns = section('Sign-ins',
    table([
      { title: 'Kind', value: (c) => c.kind },
      { title: 'Linked as', class: 'wrap mono', value: (c) => c.credential },
    ], page.credentials, 'No linked sign-ins.'),
    lock ? el('p', { class: lock.locked ? 'notice error' : 'muted', id: 'sign-in-lock' },
      lock.locked ? `E-mail sign-in is locked out for another ${lock.waitSeconds} s. ` : 'E-mail sign-in is not locked out. ',
      lock.locked && context.canChange ? el('button', { type: 'button', class: 'small', text: 'Unlock',
        onclick: () => ask(`Unlock the e-mail sign-in ${lock.email} of ${p.playerId}: its wrong-password wait ends now.`,
          '/players/unlock-sign-in', { playerId: p.playerId }, 'The e-mail sign-in was unlocked.') }) : null) : null,
    el('h3', { text: 'Recent sign-ins and refusals' }),
    table([
      { title: 'When', value: (s) => when(s.at) },
      { title: 'Kind', value: (s) => s.kind },
      { title: 'From', class: 'mono', value: (s) => s.address || '–' },
      { title: 'Outcome', value: (s) => el('span', { class: s.outcome === 'signed in' ? '' : 'bad', text: s.outcome }) },
    ], page.signIns, 'No sign-ins in the last month.'));

  const data = section('Player data', table([
    { title: 'Key', class: 'mono', value: (d) => d.key },
    { title: 'Value', class: 'value', value: (d) => el('div', { class: 'clip mono', text: d.value }) },
    { title: 'Bytes', class: 'number', value: (d) => String(d.bytes) },
    { title: 'Updated', value: (d) => when(d.updatedAt) },
  ], page.data, 'No data keys.'));

  const refusals = section('Refused grants', table([
    { title: 'When', value: (r) => when(r.at) },
    { title: 'Function', value: (r) => r.function },
    { title: 'Currency', value: (r) => r.code },
    { title: 'Asked', class: 'number', value: (r) => String(r.amount) },
    { title: 'Why', value: (r) => r.error },
  ], page.refusals, 'No refused grants.'));

  const trail = section('Admin trail', table([
    { title: 'When', value: (t) => when(t.at) },
    { title: 'Operator', value: (t) => t.operator },
    { title: 'Did', value: (t) => t.command },
    { title: 'What', class: 'wrap', value: (t) => t.details },
    { title: 'Why', class: 'wrap', value: (t) => t.reason || '–' },
  ], page.trail, 'Nothing done to this player by an operator.'));
  trail.id = 'trail';

  view.append(el('div', { class: 'columns' },
    el('div', {}, balances, inventory, signIns, refusals),
    el('div', {}, ledgerPanel(context, page), trail, data)));
}

export default {
  id: 'players',
  title: 'Players',
  role: 'viewer',
  render(view, context, params) {
    if (params[0] === undefined || params.length > 1) return renderSearch(view, context, params);
    return renderPlayer(view, context, params[0]);
  },
};
