import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';
import {start} from './fakeNative.mjs';

const running = [];
async function mounted(options) {
    const native = start('viewer', options);
    running.push(native);
    await native.nextBatch();
    return native;
}
afterEach(() => running.splice(0).forEach(native => native.kill()));

test('an event reaches onChange, and what its handler sets goes out as the next batch', async () => {
    const native = await mounted();
    native.send({type: 'event', tag: 3, name: 'topChange', payload: {message: 'page|12'}});
    assert.deepEqual(await native.nextBatch(), [{op: 'update', tag: 3, props: {page: 12}}]);
});

test('commands reach native through findNodeHandle and through the ref, in order with updates', async () => {
    const native = await mounted();
    native.send(native.event(3, 'commandByHandle|4'));
    assert.deepEqual(await native.nextBatch(), [{op: 'command', tag: 3, command: 'setPage', args: [4]}]);
    native.send(native.event(3, 'commandByRef|6'));
    assert.deepEqual(await native.nextBatch(), [
        {op: 'command', tag: 3, command: 'setPage', args: [6]},
        {op: 'update', tag: 3, props: {page: 6}},
    ]);
});

test('everything made in one turn goes out as one batch', async () => {
    const native = await mounted();
    // Two state changes in one handler, then two events read in one go: two commits.
    native.send(native.event(3, 'pageAndScale|2'));
    assert.deepEqual(await native.nextBatch(), [{op: 'update', tag: 3, props: {page: 2, scale: 3}}]);
    native.send(native.event(3, 'page|5'), native.event(3, 'highlight|on'));
    assert.deepEqual(await native.nextBatch(), [
        {op: 'update', tag: 3, props: {page: 5}},
        {op: 'update', tag: 3, props: {borderColor: 0xffff0000}},
    ]);
});

test('an exception in a handler is reported, not fatal, and the application goes on', async () => {
    const native = await mounted();
    native.send(native.event(3, 'throw'));
    const error = await native.next();
    assert.equal(error.type, 'error');
    assert.equal(error.fatal, false);
    assert.equal(error.message, 'the handler fails on purpose');
    assert.match(error.stack, /^Error: the handler fails on purpose\n\s+at onChange /);
    native.send(native.event(3, 'page|9'));
    assert.deepEqual(await native.nextBatch(), [{op: 'update', tag: 3, props: {page: 9}}]);
});

test('with reportEvents, each delivery is reported in the order the events came', async () => {
    const native = await mounted({reportEvents: true});
    const messages = ['page|2', 'unknown to the app', 'throw', 'page|3'];
    native.send(...messages.map(message => native.event(3, message)));
    const delivered = message => ({type: 'delivered', handler: 'onChange', tag: 3, nativeEvent: {message}});
    // The handler's error as it happens; the reports after the batch of what the handlers did.
    assert.equal((await native.next()).fatal, false);
    assert.deepEqual(await native.nextBatch(), [
        {op: 'update', tag: 3, props: {page: 2}},
        {op: 'update', tag: 3, props: {page: 3}},
    ]);
    assert.deepEqual(await native.next(), delivered('page|2'));
    assert.deepEqual(await native.next(), delivered('unknown to the app'));
    assert.deepEqual(await native.next(), delivered('throw'));
    assert.deepEqual(await native.next(), delivered('page|3'));
});

test('a bubbling event goes up to the parent view\'s handler, a direct one stops at its target', async () => {
    const native = await mounted({appKey: 'Shelf', reportEvents: true});
    // The View declares its handler in the phased form.
    const sent = [[3, 'topDirect'], [3, 'topChange'], [9, 'topChange']];
    native.send(...sent.map(([tag, name]) => native.event(tag, 'reverse', name)));
    const delivered = {type: 'delivered', handler: 'onChange', tag: 9, nativeEvent: {message: 'reverse'}};
    assert.deepEqual(await native.nextBatch(), [
        {op: 'setChildren', tag: 9, children: [7, 5, 3]},
        {op: 'setChildren', tag: 9, children: [3, 5, 7]},
    ]);
    assert.deepEqual(await native.next(), delivered);
    assert.deepEqual(await native.next(), delivered);
});

test('an event for a view already removed is dropped', async () => {
    const native = await mounted({reportEvents: true});
    native.send(native.event(3, 'hide'));
    await native.nextBatch();
    assert.equal((await native.next()).type, 'delivered');
    native.send(native.event(3, 'page|2'), native.event(3, 'page|3'));
    native.run('Quillet', {path: '/docs/b.pdf'}, 2);
    const ops = await native.nextBatch();
    assert.equal(ops[0].op, 'create');
});
