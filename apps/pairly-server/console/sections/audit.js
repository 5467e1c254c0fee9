// Audit: the players whose server-function grants stand out over the last hours, and the grants
// that were refused (too large, or too many a minute).
import { el, section, table, when } from '../dom.js';

const WINDOWS = [1, 6, 24, 72, 168];

function playerLink(id) {
  return el('a', { href: `#/players/${encodeURIComponent(id)}`, class: 'mono', text: id });
}

function displayName(value) { return value === null || value === undefined ? '–' : value; }

export default {
  id: 'audit',
  title: 'Audit',
  role: 'viewer',
  async render(view, context, params) {
    const hours = WINDOWS.includes(Number(params[0])) ? Number(params[0]) : 24;
    const choose = el('form', { class: 'filters' },
      el('label', {}, 'Last ', el('select', { name: 'hours', 'aria-label': 'hours' },
        WINDOWS.map((h) => el('option', { value: h, selected: h === hours, text: h < 24 ? `${h} h` : `${h / 24} d` })))));
    choose.elements.hours.addEventListener('change', () => context.navigate(choose.elements.hours.value));
    view.append(el('h1', { text: 'Audit' }), choose);
    const audit = await context.api.get('/audit', { hours });
    view.append(el('p', { class: 'muted', text: `Server-function grants since ${when(audit.since)}.` }));
    const totals = section('Grants over the audit totals', table([
      { title: 'Player', value: (t) => playerLink(t.playerId) },
      { title: 'Display name', value: (t) => displayName(t.displayName) },
      { title: 'Currency', value: (t) => t.code },
      { title: 'Granted', class: 'number', value: (t) => String(t.granted) },
      { title: 'Grants', class: 'number', value: (t) => String(t.grants) },
      { title: 'Audit total', class: 'number', value: (t) => String(t.auditTotal) },
    ], audit.totals, 'No player went over an audit total.'));
    totals.id = 'audit-totals';
    const refused = section('Refused grants', table([
      { title: 'Player', value: (r) => playerLink(r.playerId) },
      { title: 'Display name', value: (r) => displayName(r.displayName) },
      { title: 'Function', value: (r) => r.function },
      { title: 'Currency', value: (r) => r.code },
      { title: 'Why', value: (r) => r.error },
      { title: 'Times', class: 'number', value: (r) => String(r.times) },
      { title: 'Asked in all', class: 'number', value: (r) => String(r.asked) },
    ], audit.refused, 'No grant was refused.'));
    refused.id = 'audit-refused';
    view.append(el('div', { class: 'columns' }, totals, refused));
  },
};
