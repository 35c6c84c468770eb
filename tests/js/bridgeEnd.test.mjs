import assert from 'node:assert/strict';
import {afterEach, test} from 'node:test';
import {FakeNative, bundle} from './fakeNative.mjs';

const running = [];
afterEach(() => running.splice(0).forEach(native => native.kill()));

// Closing fd 3 is what the script sees when the host ends or dies.
const moments = {
    'before init': async () => {},
    'while the application is idle': async native => {
        native.init();
        native.run();
        await native.nextBatch();
    },
};

for (const [moment, reach] of Object.entries(moments)) {
    test(`the script ends with status 0 when native closes the bridge ${moment}`, async () => {
        const native = new FakeNative(bundle('viewer'));
        running.push(native);
        await reach(native);
        native.closeBridge();
        assert.deepEqual(await native.rest(), []);
        assert.deepEqual(await native.exited, {code: 0, signal: null});
        assert.equal(native.stderr, '');
    });
}
