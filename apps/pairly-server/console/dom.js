// Building the page. Everything a player or an operator wrote reaches the page as text
// (textContent, never markup), so a display name or a reason holding HTML shows as itself.
export function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    if (value === undefined || value === null || value === false) continue;
    if (name === 'class') node.className = value;
    else if (name === 'text') node.textContent = String(value);
    else if (name.startsWith('on')) node.addEventListener(name.slice(2), value);
    else node.setAttribute(name, value === true ? '' : String(value));
  }
  append(node, children);
  return node;
}

function append(node, children) {
  for (const child of children.flat()) {
    if (child === undefined || child === null || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
}

export function clear(node) { node.replaceChildren(); return node; }

// A table of `rows` with `columns` [{ title, value(row) -> text or Node, class }]; `empty` when none.
export function table(columns, rows, empty = 'None.') {
  if (!rows.length) return el('p', { class: 'empty', text: empty });
  return el('table', { class: 'grid' },
    el('thead', {}, el('tr', {}, columns.map((column) => el('th', { class: column.class === 'number' ? 'number' : undefined, text: column.title })))),
    el('tbody', {}, rows.map((row) => el('tr', {}, columns.map((column) => {
      const value = column.value(row);
      return el('td', { class: column.class }, value instanceof Node ? value : (value ?? '–'));
    })))));
}

export function section(title, ...content) {
  return el('section', { class: 'panel' }, el('h2', { text: title }), ...content);
}

export function errorText(error) {
  return error && error.message ? error.message : String(error);
}

// A short time for tables: "2027-01-04 21:19:12" from the service's ISO text.
export function when(iso) {
  return iso ? iso.replace('T', ' ').replace(/\.\d+Z$/, '').replace(/Z$/, '') : '–';
}

// Asks before a change, saying exactly what it will do. Resolves to null when cancelled, else to
// { reason } (the reason typed into the dialog when `askReason`, else '').
export function confirmChange(message, askReason = false) {
  const dialog = document.getElementById('confirm');
  const reason = document.getElementById('confirm-reason');
  document.getElementById('confirm-text').textContent = message;
  document.getElementById('confirm-reason-label').hidden = !askReason;
  reason.required = askReason;
  reason.value = '';
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => {
      resolve(dialog.returnValue === 'ok' ? { reason: reason.value.trim() } : null);
    }, { once: true });
    dialog.returnValue = 'cancel';
    dialog.showModal();
    (askReason ? reason : document.getElementById('confirm-ok')).focus();
  });
}
