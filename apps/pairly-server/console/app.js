// The console's page: the sign-in, then the sections (sections/index.js) behind a navigation bar,
// each at its own address (#/players, #/players/ID, #/audit). The sections' scripts are loaded only
// once signed in; the server gives them to a session alone.
import { api, ApiError, setCsrfToken, whenSignedOut } from './api.js';
import { clear, el, errorText } from './dom.js';

const roles = ['viewer', 'support', 'admin'];
const state = { who: null, sections: [] };

const byId = (id) => document.getElementById(id);

function allows(role, needed) { return roles.indexOf(role) >= roles.indexOf(needed || 'viewer'); }

function showSignIn(message) {
  state.who = null;
  setCsrfToken('');
  byId('nav').hidden = true;
  byId('sign-out').hidden = true;
  byId('view').hidden = true;
  clear(byId('view'));
  byId('who').textContent = '';
  byId('sign-in').hidden = false;
  byId('sign-in-error').textContent = message || '';
  byId('sign-in').elements.name.focus();
}

async function signedIn(session) {
  state.who = session;
  setCsrfToken(session.csrfToken);
  byId('sign-in').hidden = true;
  byId('who').textContent = `${session.operator} · ${session.role}`;
  byId('sign-out').hidden = false;
  if (!state.sections.length) state.sections = (await import('./sections/index.js')).default;
  const nav = clear(byId('nav'));
  for (const entry of state.sections.filter((s) => allows(session.role, s.role))) {
    nav.append(el('a', { href: `#/${entry.id}`, 'data-section': entry.id, text: entry.title }));
  }
  nav.hidden = false;
  byId('view').hidden = false;
  route();
}

// The address names the section and what follows it ("#/players/ABC" -> players, ["ABC"]).
function route() {
  if (!state.who) return;
  const parts = location.hash.replace(/^#\/?/, '').split('/').filter(Boolean).map(decodeURIComponent);
  const visible = state.sections.filter((s) => allows(state.who.role, s.role));
  const current = visible.find((s) => s.id === parts[0]) || visible[0];
  if (!current) return;
  for (const link of byId('nav').querySelectorAll('a')) {
    link.classList.toggle('current', link.dataset.section === current.id);
  }
  const view = clear(byId('view'));
  const context = {
    api,
    who: state.who,
    canChange: allows(state.who.role, 'support'),
    navigate: (...path) => { location.hash = `#/${[current.id, ...path].map(encodeURIComponent).join('/')}`; },
  };
  Promise.resolve(current.render(view, context, parts.slice(1))).catch((error) => {
    if (error instanceof ApiError && error.status === 401) return;
    view.append(el('p', { class: 'error', role: 'alert', text: errorText(error) }));
  });
}

byId('sign-in').addEventListener('submit', async (event) => {
  event.preventDefault();
  const form = event.target;
  byId('sign-in-error').textContent = '';
  try {
    const session = await api.post('/sign-in', { name: form.elements.name.value, password: form.elements.password.value });
    form.elements.password.value = '';
    await signedIn(session);
  } catch (error) {
    byId('sign-in-error').textContent = errorText(error);
  }
});

byId('sign-out').addEventListener('click', async () => {
  try { await api.post('/sign-out', {}); } catch { /* signed out either way */ }
  showSignIn('Signed out.');
});

whenSignedOut((error) => showSignIn(error.code === 4011 ? 'The session ended; sign in again.' : ''));
window.addEventListener('hashchange', route);

api.get('/session').then(signedIn).catch(() => showSignIn(''));
