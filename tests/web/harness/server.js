// The real pairly-server on loopback with a throw-away data folder, serving a web root (or none);
// it can be stopped and started again on the same port (the outage a player sees). Its admin
// commands run on the same data folder.
'use strict';
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const readline = require('node:readline');
const { freshFolder } = require('./browser');

function serverProgram() {
  const program = process.env.PAIRLY_SERVER;
  if (!program || !fs.existsSync(program)) throw new Error(`PAIRLY_SERVER names no built pairly-server (${program})`);
  return program;
}

class PairlyServer {
  constructor({ webRoot, dataDir = freshFolder('server'), extra = [] }) {
    this.webRoot = webRoot;
    this.dataDir = dataDir;
    this.extra = extra;
    this.port = 0;
    this.child = null;
  }

  get origin() {
    return `http://127.0.0.1:${this.port}`;
  }

  async start() {
    const args = ['--data-dir', this.dataDir, '--listen', `127.0.0.1:${this.port}`, '--access-log', 'off',
      ...(this.webRoot ? ['--web-root', this.webRoot] : []), ...this.extra];
    const child = spawn(serverProgram(), args, { stdio: ['ignore', 'pipe', 'pipe'] });
    this.child = child;
    let errors = '';
    child.stderr.on('data', (chunk) => { errors = (errors + chunk).slice(-4000); });
    const firstLine = await new Promise((resolve, reject) => {
      const lines = readline.createInterface({ input: child.stdout });
      lines.once('line', resolve);
      child.once('exit', (code) => reject(new Error(`pairly-server ended (${code}) before listening: ${errors}`)));
    });
    const match = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(firstLine);
    if (!match) throw new Error(`pairly-server said: ${firstLine}`);
    this.port = Number(match[1]);
    return this;
  }

  async stop() {
    const child = this.child;
    // A child killed by a signal has no exit code but a signal code; either way it has ended.
    if (!child || child.exitCode !== null || child.signalCode !== null) return;
    this.child = null;
    const ended = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 30000);
    await ended;
    clearTimeout(timer);
  }

  // `pairly-server admin ARGS` on this server's data folder; `input` is its standard input.
  admin(args, input = '') {
    const result = spawnSync(serverProgram(), ['admin', '--create', '--data-dir', this.dataDir, ...args],
      { input, encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`pairly-server admin ${args.join(' ')}: ${result.stderr}${result.stdout}`);
    return result.stdout;
  }

  async dispose() {
    await this.stop();
    fs.rmSync(this.dataDir, { recursive: true, force: true });
  }
}

module.exports = { PairlyServer };
