import assert from 'node:assert/strict';
import {test} from 'node:test';
import {processColor} from '../../platform/js/processColor.js';

const cases = [
    ['red', 0xffff0000],
    ['RebeccaPurple', 0xff663399],
    ['transparent', 0x00000000],
    ['#f00', 0xffff0000],
    ['#0f08', 0x8800ff00],
    ['#336699', 0xff336699],
    ['#33669980', 0x80336699],
    [' #ABCDEF ', 0xffabcdef],
    ['rgb(255, 128, 0)', 0xffff8000],
    ['rgba(0, 0, 255, 0.5)', 0x800000ff],
    ['rgb(0 128 0 / 25%)', 0x40008000],
    ['rgb(100%, 0%, 300)', 0xffff00ff],
    [0xff102030, 0xff102030],
    [-16777216, 0xff000000],
    [null, null],
    [undefined, undefined],
    ['#12345', undefined],
    ['rgb(1, 2)', undefined],
    ['nocolour', undefined],
    [{}, undefined],
];

for (const [input, expected] of cases) {
    test(`processColor(${JSON.stringify(input) ?? 'undefined'})`, () => {
        assert.equal(processColor(input), expected);
    });
}

test('processing a processed colour changes nothing', () => {
    for (const colour of ['#80ff0000', 'white', 'rgba(1, 2, 3, 0.1)']) {
        assert.equal(processColor(processColor(colour)), processColor(colour));
    }
});
