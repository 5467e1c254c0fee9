// Service: every server on the database as it last noted itself: where it listens, its version,
// whether it is ready, the title revision it serves and its headline metrics over its last
// interval. A server that has not noted itself for three intervals is shown as stale.
import { clear, el, errorText, section, table, when } from '../dom.js';

const REFRESH_MS = 5000;

// The styles of the Title and Service pages, added once.
export function useStyle() {
  if (document.getElementById('section-style')) return;
  document.head.append(el('link', { rel: 'stylesheet', href: 'sections/service.css', id: 'section-style' }));
}

function number(value, digits = 1) {
  return value === null || value === undefined ? '–' : Number(value).toFixed(digits);
}

function health(server) {
  if (server.stale) return el('span', { class: 'state-stale', text: `stale: not heard from for ${server.secondsSinceSeen} s` });
  if (!server.ready) return el('span', { class: 'state-bad', text: `not ready: ${server.notReadyReason || 'no reason given'}` });
  return el('span', { class: 'state-ok', text: 'ready' });
}

// The server list as a table; with `revision`, whether each serves that title revision.
export function serverTable(list, revision = list.storedRevision) {
  return table([
    { title: 'Server', class: 'mono', value: (s) => s.address },
    { title: 'Host', value: (s) => s.host },
    { title: 'Version', value: (s) => s.version },
    { title: 'Health', value: health },
    { title: 'Title', value: (s) => el('span', { class: s.titleRevision >= revision ? 'state-ok' : 'state-bad',
      text: `revision ${s.titleRevision}${s.titleRevision >= revision ? '' : ` (not yet ${revision})`}` }) },
    { title: 'Requests/s', class: 'number', value: (s) => number(s.headline.requestsPerSecond) },
    { title: 'Errors/s', class: 'number', value: (s) => number(s.headline.errorsPerSecond, 2) },
    { title: 'p99', class: 'number', value: (s) => (s.headline.p99Ms === null || s.headline.p99Ms === undefined ? '–'
      : `${s.headline.p99BeyondBuckets ? '> ' : ''}${number(s.headline.p99Ms)} ms`) },
    { title: 'Pool in use', class: 'number', value: (s) => `${s.headline.poolInUse ?? '–'} / ${s.headline.poolSize ?? '–'}` },
    { title: 'In flight', class: 'number', value: (s) => String(s.headline.inFlight ?? '–') },
    { title: 'Started', value: (s) => when(s.startedAt) },
    { title: 'Last seen', value: (s) => when(s.lastSeen) },
  ], list.servers, 'No server has noted itself in the database.');
}

export default {
  id: 'service',
  title: 'Service',
  role: 'viewer',
  async render(view, context) {
    useStyle();
    view.append(el('h1', { text: 'Service' }));
    const summary = el('p', { id: 'service-summary' });
    const body = el('div', { id: 'servers' });
    view.append(summary, section('Servers on this database', body),
      el('p', { class: 'muted', text: 'Requests, errors (5xx answers) and p99 are over each server’s last interval; the pool is its database connections.' }));
    // Until the page moves on (the view itself stays, its content goes).
    const refresh = async () => {
      try {
        const list = await context.api.get('/servers');
        const live = list.servers.filter((s) => !s.stale);
        const ready = live.filter((s) => s.ready).length;
        const stale = list.servers.length - live.length;
        summary.textContent = `${ready} of ${live.length} running servers ready${stale ? `, ${stale} stale` : ''}; the stored title is revision ${list.storedRevision}.`;
        clear(body).append(serverTable(list));
      } catch (error) {
        clear(body).append(el('p', { class: 'error', text: errorText(error) }));
      }
      if (body.isConnected) setTimeout(refresh, REFRESH_MS);
    };
    await refresh();
  },
};
