// A headless Chromium driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe: JSON messages ended by a NUL byte on file
// descriptors 3 and 4), so the test needs nothing beyond node and the browser.
import { spawn } from 'node:child_process';

export class Browser {
  static launch(binary, flags) {
    const child = spawn(binary, [...flags, '--remote-debugging-pipe', 'about:blank'],
      { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    return new Browser(child);
  }

  constructor(child) {
    this.child = child;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(signal || code)));
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffered = Buffer.concat([buffered, chunk]);
      for (let end; (end = buffered.indexOf(0)) >= 0; buffered = buffered.subarray(end + 1))
        this.receive(JSON.parse(buffered.subarray(0, end).toString('utf8')));
    });
    this.exited.then((how) => {
      for (const { reject } of this.pending.values())
        reject(new Error(`the browser exited (${how}) before it answered; its last output:\n${this.stderr}`));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listen of this.listeners) listen(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async openPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    this.listeners.push((m) => { if (m.sessionId === sessionId) page.event(m.method, m.params); });
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGTERM');
    await this.exited;
  }
}

// One tab. Each load starts a run record that gathers the console's lines
// and its errors (console errors, uncaught exceptions, browser errors such
// as a failed request) until the next load.
class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.run = { name: 'before any load', logs: [], errors: [] };
    this.loads = 0;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  event(method, params) {
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      this.run.logs.push(text);
      if (params.type === 'error' || params.type === 'assert') this.run.errors.push(text);
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      this.run.errors.push(`uncaught: ${d.exception?.description ?? d.text}`);
    } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
      this.run.errors.push(`${params.entry.source}: ${params.entry.text} ${params.entry.url ?? ''}`.trim());
    }
  }

  async load(url) {
    this.run = { name: `load ${++this.loads}`, logs: [], errors: [] };
    const result = await this.send('Page.navigate', { url });
    if (result.errorText) throw new Error(`cannot open ${url}: ${result.errorText}`);
    return this.run;
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Waits until the console of this load has shown a line holding `text`.
  async waitForLog(text, timeoutMs) {
    const until = Date.now() + timeoutMs;
    while (!this.run.logs.some((l) => l.includes(text))) {
      if (Date.now() > until) throw new Error(`waited ${timeoutMs / 1000} s for the line "${text}"; the console said:\n  ${this.run.logs.slice(-15).join('\n  ')}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Waits until the expression holds on the page (which may still be loading).
  async waitFor(expression, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    const guarded = `(() => { try { return typeof Module !== 'undefined' && !!(${expression}); } catch (e) { return false; } })()`;
    while (Date.now() < until) {
      if (await this.evaluate(guarded)) return;
      if (this.run.errors.length) throw new Error(`waiting for ${what}, the page reported: ${this.run.errors.join(' | ')}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error(`waited ${timeoutMs / 1000} s for ${what}; the console said:\n  ${this.run.logs.slice(-15).join('\n  ')}`);
  }
}
