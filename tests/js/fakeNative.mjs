// The native side of the bridge, played by a test: runs a bundle as Node does in the host,
// with fd 3 and fd 4 as the bridge, and hands out the script's messages in order.
import {spawn} from 'node:child_process';
import path from 'node:path';

export const bundleDir = process.env.QUILLET_TEST_BUNDLES;

export function bundle(name) {
    if (!bundleDir) throw new Error('QUILLET_TEST_BUNDLES names the folder of the built test bundles');
    return path.join(bundleDir, `${name}.bundle`);
}

// The registry as Vellum's view manager declares it, plus a plain container view.
export const registry = {
    Vellum: {
        nativeProps: {
            path: 'String', page: 'Number', scale: 'Number', horizontal: 'Boolean', background: 'Color',
        },
        commands: ['setPage'],
        bubblingEventTypes: {topChange: {registrationName: 'onChange'}},
        // Shares the handler of topChange, so that a test sees a direct event stop at its target.
        directEventTypes: {topDirect: {registrationName: 'onChange'}},
        constants: {},
    },
    View: {
        nativeProps: {},
        commands: [],
        bubblingEventTypes: {topChange: {phasedRegistrationNames: {bubbled: 'onChange', captured: 'onChangeCapture'}}},
        directEventTypes: {},
        constants: {},
    },
};

export class FakeNative {
    constructor(bundlePath) {
        this.child = spawn(process.execPath, [bundlePath], {stdio: ['ignore', 'pipe', 'pipe', 'pipe', 'pipe']});
        this.stdout = '';
        this.stderr = '';
        this.child.stdout.setEncoding('utf8').on('data', text => (this.stdout += text));
        this.child.stderr.setEncoding('utf8').on('data', text => (this.stderr += text));
        this.messages = [];
        this.waiters = [];
        this.ended = false;
        let pending = '';
        const fromScript = this.child.stdio[4];
        fromScript.setEncoding('utf8');
        fromScript.on('data', text => {
            pending += text;
            for (let newline = pending.indexOf('\n'); newline >= 0; newline = pending.indexOf('\n')) {
                this.messages.push(JSON.parse(pending.slice(0, newline)));
                pending = pending.slice(newline + 1);
            }
            this.wake();
        });
        this.exited = new Promise(resolve => this.child.on('exit', (code, signal) => resolve({code, signal})));
        // Waiters learn of the end only once the exit status and every output are in.
        Promise.all([
            this.exited,
            new Promise(resolve => fromScript.on('close', resolve)),
            new Promise(resolve => this.child.stderr.on('close', resolve)),
        ]).then(() => {
            this.ended = true;
            this.wake();
        });
        this.child.stdio[3].on('error', () => {});
    }

    wake() {
        const waiters = this.waiters;
        this.waiters = [];
        for (const waiter of waiters) waiter();
    }

    write(text) {
        this.child.stdio[3].write(text);
    }

    send(...messages) {
        this.write(messages.map(message => JSON.stringify(message) + '\n').join(''));
    }

    init({viewManagers = registry, modules = {}, reportEvents = false} = {}) {
        this.send({type: 'init', viewManagers, modules, reportEvents});
    }

    run(appKey = 'Quillet', initialProps = {path: '/docs/a.pdf'}, rootTag = 1) {
        this.send({type: 'run', appKey, initialProps, rootTag});
    }

    event(tag, message, name = 'topChange') {
        return {type: 'event', tag, name, payload: {message}};
    }

    // The script's next message; rejects if the script ends first.
    async next() {
        while (this.messages.length === 0) {
            if (this.ended) {
                const {code, signal} = await this.exited;
                throw new Error(`the script ended (status ${code}, signal ${signal}) without another message; stderr:\n${this.stderr}`);
            }
            await new Promise(resolve => this.waiters.push(resolve));
        }
        return this.messages.shift();
    }

    async nextBatch() {
        const message = await this.next();
        if (message.type !== 'batch') throw new Error(`expected a batch, got ${JSON.stringify(message)}`);
        return message.ops;
    }

    // Every message still to come, once the script has ended.
    async rest() {
        while (!this.ended) await new Promise(resolve => this.waiters.push(resolve));
        return this.messages.splice(0);
    }

    closeBridge() {
        this.child.stdio[3].end();
    }

    kill() {
        if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGKILL');
    }
}

// Starts a bundle, initialises it and runs an application; the mount batch is left unread.
export function start(name, {appKey, initialProps, reportEvents} = {}) {
    const native = new FakeNative(bundle(name));
    native.init({reportEvents});
    native.run(appKey, initialProps);
    return native;
}
