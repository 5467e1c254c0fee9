// The console's sections, in the order the navigation shows them. A section is a module that
// exports { id, title, role, render(view, api, route) }; adding one is one line here.
import players from './players.js';
import audit from './audit.js';

export default [players, audit];
