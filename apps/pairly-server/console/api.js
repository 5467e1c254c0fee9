// The console's API from the page: JSON in and out, the session's CSRF token on every change,
// and one error shape (ApiError: status, code, message) for every refusal.
export class ApiError extends Error {
  constructor(status, body) {
    super((body && body.errorMessage) || `The console answered ${status}.`);
    this.status = status;
    this.code = body ? body.code : 0;
    this.details = body ? body.errorDetails : {};
  }
}

let csrfToken = '';
let onSignedOut = () => {};

export function setCsrfToken(token) { csrfToken = token || ''; }
export function whenSignedOut(callback) { onSignedOut = callback; }

async function send(method, path, { query, body } = {}) {
  const url = new URL(`api${path}`, document.baseURI);
  for (const [name, value] of Object.entries(query || {})) {
    if (value !== undefined && value !== null && value !== '') url.searchParams.set(name, String(value));
  }
  const headers = { Accept: 'application/json' };
  if (method === 'POST') {
    headers['Content-Type'] = 'application/json';
    headers['X-CSRF-Token'] = csrfToken;
  }
  let response;
  try {
    response = await fetch(url, {
      method, headers, credentials: 'same-origin', cache: 'no-store',
      body: method === 'POST' ? JSON.stringify(body || {}) : undefined,
    });
  } catch {
    // No answer at all (the server is down or unreachable), said in words rather than the
    // browser's "Failed to fetch". A change sent may or may not have been made: the page is to be
    // read again before it is tried again.
    const errorMessage = method === 'POST'
      ? 'The console could not reach its server, so whether this change was made is not known. Reload the page once the server is back, and check before trying again.'
      : 'The console could not reach its server. Check that it is running, then try again.';
    throw new ApiError(0, { errorMessage });
  }
  let answer = null;
  try { answer = await response.json(); } catch { answer = null; }
  if (!response.ok) {
    const error = new ApiError(response.status, answer);
    if (response.status === 401 && path !== '/sign-in') onSignedOut(error);
    throw error;
  }
  return answer;
}

export const api = {
  get: (path, query) => send('GET', path, { query }),
  post: (path, body) => send('POST', path, { body }),
};
