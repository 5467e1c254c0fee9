// Title: what the servers run (catalog, stores, events, grant limits, currencies, title data,
// news, statistics, achievements) and, for an admin, a new seed: its change shown entry by entry
// before it is applied, then which servers have taken it.
import { clear, confirmChange, el, errorText, section, table, when } from '../dom.js';
import { serverTable, useStyle } from './service.js';

const EVENT_TYPES = {
  1: 'Gold rush', 2: 'Christmas', 3: 'Easter', 4: 'New Year', 5: 'Chinese New Year', 6: 'Halloween',
  7: 'Valentine', 8: 'Earth', 9: 'Ocean',
};
const TAKEN_REFRESH_MS = 2000;

// A price list or any small value as one line: {"GD": 1500, "FC": 40} -> "GD 1500 · FC 40".
function shown(value) {
  if (value === null || value === undefined) return '–';
  if (typeof value === 'object' && !Array.isArray(value)) {
    const parts = Object.entries(value).map(([key, inner]) => `${key} ${typeof inner === 'object' ? JSON.stringify(inner) : inner}`);
    return parts.length ? parts.join(' · ') : '–';
  }
  if (Array.isArray(value)) return value.length ? value.map((v) => (typeof v === 'object' ? JSON.stringify(v) : v)).join(', ') : '–';
  return String(value);
}

function entries(sectionValues) { return Object.entries(sectionValues || {}); }

// "MainCatalog / BC_BLUE" -> ["MainCatalog", "BC_BLUE"]; a catalog's or store's own entry has no item.
function split(key) {
  const at = key.indexOf(' / ');
  return at < 0 ? [key, null] : [key.slice(0, at), key.slice(at + 3)];
}

function catalogPanel(sections) {
  const rows = entries(sections.catalog).filter(([key]) => split(key)[1]);
  const catalogs = entries(sections.catalog).filter(([key]) => !split(key)[1]);
  const primary = catalogs.filter(([, v]) => v.Primary).map(([key]) => key);
  return section(`Catalog${primary.length ? ` ${primary.join(', ')}` : ''}${catalogs.length > 1 ? ' (primary) and others' : ''}`, table([
    { title: 'Item', class: 'mono', value: ([key]) => split(key)[1] },
    ...(catalogs.length > 1 ? [{ title: 'Catalog', value: ([key]) => split(key)[0] }] : []),
    { title: 'Class', value: ([, item]) => item.ItemClass || '–' },
    { title: 'Name', value: ([, item]) => item.DisplayName || '–' },
    { title: 'Prices', value: ([, item]) => shown(item.VirtualCurrencyPrices) },
    { title: 'Bundle', value: ([, item]) => (item.Bundle ? [shown(item.Bundle.BundledVirtualCurrencies), shown(item.Bundle.BundledItems)].filter((t) => t !== '–').join('; ') : '–') },
    { title: 'Uses', class: 'number', value: ([, item]) => (item.Consumable ? String(item.Consumable.UsageCount) : '–') },
  ], rows, 'No catalog items.'));
}

function storesPanel(sections) {
  const stores = entries(sections.stores).filter(([key]) => !split(key)[1]);
  const panel = section('Stores');
  for (const [storeId, store] of stores) {
    const items = entries(sections.stores).filter(([key]) => split(key)[0] === storeId && split(key)[1]);
    panel.append(el('h3', { text: `${storeId}${store.Name ? ` “${store.Name}”` : ''} · catalog ${store.CatalogVersion}` }),
      table([
        { title: 'Item', class: 'mono', value: ([key]) => split(key)[1] },
        { title: 'Prices', value: ([, item]) => shown(item.VirtualCurrencyPrices) },
      ], items, 'Sells nothing.'));
  }
  if (!stores.length) panel.append(el('p', { class: 'empty', text: 'No stores.' }));
  return panel;
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

// An event's bound as the title writes it: "DAY" (that day of every month: "day 10") or
// "DAY,MONTH" ("1 Dec").
function eventDay(bound) {
  if (bound === undefined || bound === null || bound === '') return '–';
  const text = String(bound);
  const dated = /^(\d{1,2}),(\d{1,2})$/.exec(text);
  if (dated && MONTHS[Number(dated[2]) - 1]) return `${Number(dated[1])} ${MONTHS[Number(dated[2]) - 1]}`;
  if (/^\d{1,2}$/.test(text)) return `day ${Number(text)}`;
  return text;
}

function eventsPanel(sections) {
  return section('Events', table([
    { title: 'Title data', class: 'mono nowrap', value: ([key]) => split(key)[0] },
    { title: 'Event', class: 'words', value: ([, e]) => {
      const kind = EVENT_TYPES[e.eventType] || `type ${e.eventType}`;
      return e.title && e.title !== kind ? `${kind} (“${e.title}”)` : kind;
    } },
    { title: 'From', class: 'nowrap', value: ([, e]) => eventDay(e.eventStart) },
    { title: 'To', class: 'nowrap', value: ([, e]) => eventDay(e.eventEnd) },
    { title: 'Pairs', class: 'number', value: ([, e]) => String(e.pairTLE ?? '–') },
    { title: 'Gold', class: 'number', value: ([, e]) => String(e.rewardTLE ?? '–') },
    { title: 'Trophies', class: 'number', value: ([, e]) => String(e.missionCapsSeasonal ?? '–') },
  ], entries(sections.events), 'No events.'));
}

function grantsPanel(sections) {
  return section('Grant limits', table([
    { title: 'Rule', class: 'mono', value: ([key]) => key },
    { title: 'Value', value: ([, value]) => shown(value) },
  ], entries(sections.grants), 'No grant rules: no server function may grant anything.'));
}

function currenciesPanel(sections) {
  return section('Currencies', table([
    { title: 'Code', class: 'mono', value: ([code]) => code },
    { title: 'Name', value: ([, c]) => c.Name || '–' },
    { title: 'Initial deposit', class: 'number', value: ([, c]) => String(c.InitialDeposit) },
    { title: 'Recharge', value: ([, c]) => (c.RechargeMax > 0 && c.RechargePeriodSeconds > 0 ? `1 per ${c.RechargePeriodSeconds} s up to ${c.RechargeMax}` : 'none') },
  ], entries(sections.currencies), 'No currencies.'));
}

function titleDataPanel(sections) {
  return section('Title data', table([
    { title: 'Key', class: 'mono', value: ([key]) => key },
    { title: 'Value', class: 'value', value: ([key, value]) => el('div', { class: 'clip mono',
      text: (sections.events && entries(sections.events).some(([e]) => split(e)[0] === key) ? '(its listEvents under Events) ' : '') +
        (typeof value === 'string' ? value : JSON.stringify(value)) }) },
  ], entries(sections.titledata), 'No title data.'));
}

function simplePanel(title, values, columns, empty) {
  return section(title, table([{ title: 'Id', class: 'mono', value: ([key]) => key },
    ...columns.map((name) => ({ title: name, value: ([, v]) => shown(v[name]) }))], entries(values), empty));
}

// The change, one row per entry or field; what was there before and what comes.
function diffTable(changes) {
  return table([
    { title: 'Section', value: (c) => c.section },
    { title: 'Entry', class: 'mono', value: (c) => c.key },
    { title: 'Field', class: 'mono', value: (c) => c.field || '–' },
    { title: 'Change', value: (c) => el('span', { class: `change-${c.change}`, text: c.change }) },
    { title: 'Before', class: 'wrap', value: (c) => (c.change === 'added' ? '–' : el('span', { class: 'clip mono', text: JSON.stringify(c.before) })) },
    { title: 'After', class: 'wrap', value: (c) => (c.change === 'removed' ? '–' : el('span', { class: 'clip mono', text: JSON.stringify(c.after) })) },
  ], changes, 'No change: the seed is the running title.');
}

// The seed from the page: a folder picked whole, a seed file as the download gives it, or the
// same text pasted.
async function readSeed(form) {
  const files = [...form.elements.folder.files];
  if (files.length) {
    const seed = { files: {} };
    for (const file of files) {
      // "title/catalogs/MainCatalog.json": the folder's own name goes, and so do the hidden files
      // a desktop leaves in folders (.DS_Store): they are no part of a seed.
      const parts = (file.webkitRelativePath || file.name).split('/').slice(1);
      if (parts.length && !parts.some((part) => part.startsWith('.'))) seed.files[parts.join('/')] = await file.text();
    }
    return seed;
  }
  const file = form.elements.file.files[0];
  const text = file ? await file.text() : form.elements.pasted.value;
  if (!text.trim()) throw new Error('Choose a seed folder or file, or paste a seed.');
  let seed;
  try { seed = JSON.parse(text); } catch { throw new Error('The seed is not JSON ({"files": {...}}, as the download gives it).'); }
  delete seed.revision;
  return seed;
}

// Which servers run the applied revision, refreshed until every one does or the page moves on.
function takenPanel(context, revision) {
  const body = el('div', { id: 'title-taken' });
  const panel = section(`Servers taking revision ${revision}`, body);
  // The panel is on the page by the time the first answer comes; the refreshing stops with it.
  const refresh = async () => {
    try {
      const list = await context.api.get('/servers');
      const live = list.servers.filter((s) => !s.stale);
      const taken = live.filter((s) => s.titleRevision >= revision).length;
      clear(body).append(
        el('p', { class: taken === live.length ? 'notice ok' : 'muted', id: 'title-taken-count', text: `${taken} of ${live.length} running servers serve revision ${revision}.` }),
        serverTable(list, revision));
      if ((taken < live.length || !live.length) && panel.isConnected) setTimeout(refresh, TAKEN_REFRESH_MS);
    } catch (error) {
      clear(body).append(el('p', { class: 'error', text: errorText(error) }));
    }
  };
  refresh();
  return panel;
}

function importPanel(context, rerender) {
  const form = el('form', { class: 'seed', id: 'title-import' },
    el('p', { class: 'muted', text: 'A seed is the title/ folder admin reimport-seed reads. Download the running one, change it, and bring it back: it is checked as the command checks it, and nothing changes until you apply it.' }),
    el('div', { class: 'filters' },
      el('button', { type: 'button', class: 'secondary', id: 'title-download', text: 'Download the running title', onclick: async () => {
        const seed = await context.api.get('/title/seed');
        const link = el('a', { href: URL.createObjectURL(new Blob([JSON.stringify(seed, null, 2)], { type: 'application/json' })), download: `title-revision-${seed.revision}.json` });
        link.click();
        URL.revokeObjectURL(link.href);
      } }),
      el('label', {}, 'Folder ', el('input', { type: 'file', name: 'folder', webkitdirectory: true, multiple: true })),
      el('label', {}, 'or seed file ', el('input', { type: 'file', name: 'file', accept: '.json,application/json' }))),
    el('textarea', { name: 'pasted', rows: 4, class: 'mono', placeholder: 'or paste a seed: {"files": {"grants.json": "...", "catalogs/MainCatalog.json": "..."}}', 'aria-label': 'seed' }),
    el('div', { class: 'filters' }, el('button', { type: 'submit', text: 'Show the change' })));
  const result = el('div', { id: 'title-diff' });
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    clear(result);
    let seed;
    let diff;
    try {
      seed = await readSeed(form);
      diff = await context.api.post('/title/diff', { seed });
    } catch (error) {
      result.append(el('p', { class: 'notice error', role: 'alert', id: 'title-refused', text: errorText(error) }));
      return;
    }
    const { added, removed, changed } = diff.counts;
    const total = added + removed + changed;
    result.append(el('p', { id: 'title-diff-summary', text: total
      ? `Against revision ${diff.baseRevision}: ${added} added, ${removed} removed, ${changed} changed.`
      : `No change against revision ${diff.baseRevision}.` }));
    if (diff.problem) result.append(el('p', { class: 'notice error', text: diff.problem }));
    result.append(diffTable(diff.changes));
    if (!total) return;
    result.append(el('div', { class: 'filters' }, el('button', { type: 'button', id: 'title-apply', text: 'Apply', onclick: async () => {
      const answer = await confirmChange(`Replace the title (revision ${diff.baseRevision}) with this seed: ${added} added, ${removed} removed, ${changed} changed. It is stored at once, this server serves it now and every other server on the database within its title check; players see the new prices and events from then on.`, true);
      if (!answer) return;
      if (!answer.reason) { result.prepend(el('p', { class: 'notice error', text: 'Applying a title needs a reason.' })); return; }
      try {
        const applied = await context.api.post('/title/apply', { seed, baseRevision: diff.baseRevision, reason: answer.reason });
        await rerender(`Revision ${applied.revision} is stored (${applied.changes} changes).`, applied.revision);
      } catch (error) {
        result.prepend(el('p', { class: 'notice error', role: 'alert', text: errorText(error) }));
      }
    } })));
  });
  return section('Import a new title', form, result);
}

async function render(view, context, message, appliedRevision) {
  useStyle();
  const running = await context.api.get('/title');
  const sections = running.sections;
  view.append(el('div', { class: 'title' }, el('h1', {}, 'Title ', el('span', { class: 'muted', id: 'title-revision', text: `revision ${running.revision}` }))));
  if (message) view.append(el('p', { class: 'notice ok', role: 'status', text: message }));
  if (running.problem) view.append(el('p', { class: 'notice error', text: running.problem }));
  const rerender = async (text, revision) => { clear(view); await render(view, context, text, revision); };
  if (appliedRevision) view.append(takenPanel(context, appliedRevision));
  if (context.who.role === 'admin') view.append(importPanel(context, rerender));
  const imports = section('Latest imports', table([
    { title: 'When', value: (i) => when(i.at) },
    { title: 'Operator', value: (i) => i.operator },
    { title: 'What', class: 'wrap', value: (i) => i.details },
    { title: 'Why', class: 'wrap', value: (i) => i.reason || '–' },
  ], running.imports, 'No import since the title was first seeded.'));
  view.append(el('div', { class: 'columns' },
    el('div', {}, eventsPanel(sections), storesPanel(sections)),
    el('div', {}, grantsPanel(sections), currenciesPanel(sections), imports)));
  view.append(catalogPanel(sections), titleDataPanel(sections));
  view.append(el('div', { class: 'columns' },
    simplePanel('News', sections.news, ['Timestamp', 'Title', 'Body'], 'No news.'),
    el('div', {},
      simplePanel('Statistics', sections.statistics, ['Aggregation', 'ResetFrequency', 'WrittenBy'], 'No statistics.'),
      simplePanel('Achievements', sections.achievements, ['Name', 'TotalSteps'], 'No achievements.'))));
}

export default {
  id: 'title',
  title: 'Title',
  role: 'viewer',
  render(view, context) { return render(view, context); },
};
