// The console's sections, in the order the navigation shows them. A section is a module that
// exports { id, title, role, render(view, api, route) }; adding one is one line here.
import players from './players.js';
import audit from './audit.js';
import title from './title.js';
import service from './service.js';

export default [players, audit, title, service];
