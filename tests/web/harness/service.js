// What the service itself holds for a player, read with its own admin commands beside the
// running server (SQLite allows the reader while it serves).
'use strict';

// Player ids, in the order the service lists them.
function players(server) {
  return server.admin(['players', '--limit', '1000'])
    .split('\n')
    .slice(1)
    .filter((line) => /^\S+\s+\d{4}-/.test(line))
    .map((line) => line.split(/\s+/)[0]);
}

function balances(server, playerId) {
  const result = {};
  for (const match of server.admin(['show', playerId, '--ledger', '0']).matchAll(/^ {2}([A-Z]{2}) (-?\d+)/gm)) {
    result[match[1]] = Number(match[2]);
  }
  return result;
}

module.exports = { players, balances };
