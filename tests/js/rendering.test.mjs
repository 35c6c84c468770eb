import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';
import {start} from './fakeNative.mjs';

const running = [];
function launch(...args) {
    const native = start(...args);
    running.push(native);
    return native;
}
afterEach(() => running.splice(0).forEach(native => native.kill()));

test('mounting sends the view and the root child list in one batch, style flattened, colours as ARGB', async () => {
    const native = launch('viewer');
    assert.deepEqual(await native.nextBatch(), [
        {
            op: 'create',
            tag: 3,
            view: 'Vellum',
            props: {
                path: '/docs/a.pdf',
                page: 1,
                scale: 1.5,
                background: 0xff336699,
                accessibilityLabel: 'viewer',
                flex: 1,
                backgroundColor: 0xff663399,
                margin: 4,
            },
        },
        {op: 'setChildren', tag: 1, children: [3]},
    ]);
});

test('a state change updates only the keys that changed; a key that goes away is sent as null', async () => {
    const native = launch('viewer');
    await native.nextBatch();
    const steps = [
        ['page|7', {page: 7}],
        ['rerender', null],
        ['highlight|on', {borderColor: 0xffff0000}],
        ['highlight|off', {borderColor: null}],
    ];
    for (const [message, props] of steps) {
        native.send(native.event(3, message));
        // A render that changes no prop sends nothing, so the next step's batch comes next.
        if (props === null) continue;
        assert.deepEqual(await native.nextBatch(), [{op: 'update', tag: 3, props}], message);
    }
});

test('unmounting removes the view after emptying its parent', async () => {
    const native = launch('viewer');
    await native.nextBatch();
    native.send(native.event(3, 'hide'));
    assert.deepEqual(await native.nextBatch(), [
        {op: 'setChildren', tag: 1, children: []},
        {op: 'remove', tag: 3},
    ]);
});

test('children are created before their parent lists them, and moves and removals resend the list', async () => {
    const native = launch('viewer', {appKey: 'Shelf'});
    const mount = await native.nextBatch();
    assert.deepEqual(mount.map(op => [op.op, op.tag, op.view ?? op.children]), [
        ['create', 9, 'View'],
        ['create', 3, 'Vellum'],
        ['create', 5, 'Vellum'],
        ['create', 7, 'Vellum'],
        ['setChildren', 9, [3, 5, 7]],
        ['setChildren', 1, [9]],
    ]);
    assert.deepEqual(mount[1].props, {path: '/a.pdf'});

    native.send(native.event(5, 'reverse'));
    assert.deepEqual(await native.nextBatch(), [{op: 'setChildren', tag: 9, children: [7, 5, 3]}]);

    native.send(native.event(5, 'dropFirst'));
    assert.deepEqual(await native.nextBatch(), [
        {op: 'setChildren', tag: 9, children: [5, 3]},
        {op: 'remove', tag: 7},
    ]);
});

test('a second root renders beside the first', async () => {
    const native = launch('viewer');
    await native.nextBatch();
    native.run('Quillet', {path: '/docs/b.pdf'}, 2);
    const ops = await native.nextBatch();
    assert.deepEqual(ops.map(op => [op.op, op.tag]), [['create', 5], ['setChildren', 2]]);
    assert.equal(ops[0].props.path, '/docs/b.pdf');
    assert.deepEqual(ops[1].children, [5]);
});
