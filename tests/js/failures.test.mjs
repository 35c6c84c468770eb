import assert from 'node:assert/strict';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {afterEach, test} from 'node:test';
import {FakeNative, bundle, registry} from './fakeNative.mjs';

const running = [];
function launch(bundlePath) {
    const native = new FakeNative(bundlePath);
    running.push(native);
    return native;
}
afterEach(() => running.splice(0).forEach(native => native.kill()));

const init = {type: 'init', viewManagers: registry, modules: {}};
const run = {type: 'run', appKey: 'Quillet', initialProps: {path: '/docs/a.pdf'}, rootTag: 1};
const event = message => JSON.stringify({type: 'event', tag: 3, name: 'topChange', payload: {message}});
const lines = (...messages) => messages.map(message => (typeof message === 'string' ? message : JSON.stringify(message)) + '\n').join('');

// Each case: the bundle, what native sends, and the fatal error the script must report.
const cases = [
    {
        name: 'an exception while the bundle loads',
        bundle: 'throwAtLoad',
        sent: lines(init),
        message: 'the bundle fails while it loads',
        stack: /^Error: the bundle fails while it loads\n\s+at .*throwAtLoad\.bundle:\d+/,
    },
    {
        name: 'an exception while React renders',
        bundle: 'throwInRender',
        sent: lines(init, run),
        message: 'the component fails while it renders',
        stack: /^Error: the component fails while it renders\n\s+at Broken /,
    },
    {
        name: 'a view manager native did not register',
        bundle: 'unknownView',
        sent: lines(init),
        message: 'requireNativeComponent: "NoSuchView" was not found in the UIManager.',
        stack: /^Invariant Violation: requireNativeComponent: "NoSuchView" was not found in the UIManager\.\n\s+at requireNativeComponent /,
    },
    {
        name: 'a component name the bundle never registered',
        bundle: 'viewer',
        sent: lines(init, {...run, appKey: 'Elsewhere'}),
        message: '"Elsewhere" has not been registered. Registered: ["Quillet","Shelf"]',
        stack: /\n\s+at Object\.runApplication /,
    },
    {
        name: 'a line that is not JSON',
        bundle: 'viewer',
        sent: lines(init, '{"type":"run",'),
        message: /^malformed message from native \(.+\): \{"type":"run",$/,
        stack: /\n\s+at handle /,
    },
    {
        name: 'a root tag among the view tags',
        bundle: 'viewer',
        sent: lines(init, {...run, rootTag: 3}),
        message: /^malformed run message from native: /,
        stack: /\n\s+at run /,
    },
    {
        name: 'a message of no known type',
        bundle: 'viewer',
        sent: lines(init, {type: 'reload'}),
        message: 'unknown message from native: {"type":"reload"}',
        stack: /\n\s+at handle /,
    },
    {
        name: 'a first message that is not init',
        bundle: 'viewer',
        sent: lines(run),
        message: /^the first message from native must be "init"/,
        stack: /\n\s+at parseInit /,
    },
    {
        name: 'an event the view manager never exported',
        bundle: 'viewer',
        sent: lines(init, run, JSON.stringify({type: 'event', tag: 3, name: 'topScroll', payload: {}})),
        message: 'view manager "Vellum" exports no event "topScroll"',
        stack: /\n\s+at dispatchEvent /,
    },
    {
        name: 'a promise rejection nobody handles',
        bundle: 'viewer',
        sent: lines(init, run, event('reject')),
        message: 'nobody waits for this promise',
        stack: /^Error: nobody waits for this promise\n\s+at onChange /,
    },
];

// A script that misses its failure lives on; the time limit turns that into a test failure.
for (const failure of cases) {
    test(`fatal: ${failure.name}`, {timeout: 30_000}, async () => {
        const native = launch(bundle(failure.bundle));
        native.write(failure.sent);
        const messages = await native.rest();
        const error = messages.at(-1);
        assert.equal(error?.type, 'error', JSON.stringify(messages));
        assert.equal(error.fatal, true);
        if (failure.message instanceof RegExp) assert.match(error.message, failure.message);
        else assert.equal(error.message, failure.message);
        assert.match(error.stack, failure.stack);
        assert.deepEqual(messages.slice(0, -1).filter(message => message.type === 'error'), []);
        assert.deepEqual(await native.exited, {code: 1, signal: null});
    });
}

test('a bundle that does not parse exits with status 1 and says why on stderr', async () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'quillet-js-'));
    const broken = path.join(folder, 'broken.bundle');
    writeFileSync(broken, 'const view = ;\n');
    const native = launch(broken);
    native.write(lines(init, run));
    assert.deepEqual(await native.rest(), []);
    assert.deepEqual(await native.exited, {code: 1, signal: null});
    assert.match(native.stderr, /broken\.bundle:1\n[^]*SyntaxError: Unexpected token/);
});

test('what React committed before a fatal error still reaches native first', async () => {
    const native = launch(bundle('viewer'));
    native.write(lines(init, run, event('page|2')) + lines({type: 'nonsense'}));
    const messages = await native.rest();
    assert.deepEqual(messages.map(message => message.type), ['batch', 'error']);
    assert.deepEqual(messages[0].ops.at(-1), {op: 'update', tag: 3, props: {page: 2}});
});
