// The page's pure functions, without a browser: what a screen row says (the reader's rules), what
// is said at a key wait, and the panels' numbers, refusals and tables. Each is a table of cases.
import assert from "node:assert/strict";
import test from "node:test";
import { SPOKEN_ROWS_MAX, reportDocument, speechOf, spokenText } from "../../web/page/reader.mjs";
import { refusalText, shownNumber, tableOfCsv } from "../../web/page/panels.mjs";

test("a row says its words and numbers, without pictures, its fields parted", () => {
  const cases = [
    // [row as the screen shows it, what it says]
    [" PICK SERVICE MODEL                 (1) Single server ♦ single stage",
     "PICK SERVICE MODEL, (1) Single server, single stage"],
    ["SET ANIMATION SPEED                 Clock Time 13", "SET ANIMATION SPEED, Clock Time 13"],
    ["                           Captured 10                Captured 13", "Captured 10, Captured 13"],
    ["║ 3        ║☺☺☺☺☺☺☺☺☺                       ║0.224025             ║6.720759    ║",
     "3, 9, 0.224025, 6.720759"],
    ["║ 0 & 1    ║■                               ║0.050842 / 0.151460  ║6.069062    ║",
     "0 & 1, 1, 0.050842 / 0.151460, 6.069062"],
    [" Arrival rate..........................(lambda)..= 30.000000", "Arrival rate (lambda) = 30.000000"],
    ["Service Rate . . . . . . . . . MU. . .is calculated to be 6.020067",
     "Service Rate MU is calculated to be 6.020067"],
    ["Variance, Std-Dev., of length in system. . Vls = 8.97e+04, √Vls = 299.5",
     "Variance, Std-Dev., of length in system Vls = 8.97e+04, root Vls = 299.5"],
    [" Chi²   = 20.364732                         ║70      160       250             ║",
     "Chi² = 20.364732, 70, 160, 250"],
    ["Cust# 1 Arrival generated at time = 10.", "Cust# 1 Arrival generated at time = 10."],
    ["~".repeat(80), ""],
    ["█".repeat(80), ""],
    ["▒▒▒▒▒▒▒▒▓░░░░░▒▒▒▒▓░░░▒▒▓░░▒▓░▒▓    Waitline    ▓▒░▓▒░░▓▒▒░░░▓▒▒▒▒░░░░░▓▒▒▒▒▒▒▒▒", "Waitline"],
    [" PICK SERVICE MODEL                 ∩∩∩∩∩                  ∩∩∩∩∩", "PICK SERVICE MODEL"],
    ["►To see the notes type H.", "To see the notes type H."],
    ["                              ► Highlight actions using the arrow keys ◄", "Highlight actions using the arrow keys"],
    ["      Σ  Quit      ", "Quit"],
  ];
  for (const [row, said] of cases) assert.equal(spokenText(row), said, JSON.stringify(row));
  // A field's end the layout knows (a menu item's zone) parts the row even without blanks.
  assert.equal(spokenText("INSTRUCTIONS ABC", [12]), "INSTRUCTIONS, ABC");
});

test("a key wait says the rows that changed, at most a limit of them, and what it left", () => {
  const rows = Array.from({ length: 25 }, (_, r) => `row ${r + 1}`);
  const cases = [
    // [rows said before, lines the log said, what is said]
    [{ rows: [], item: null }, new Set(),
     [...rows.slice(0, SPOKEN_ROWS_MAX), `${25 - SPOKEN_ROWS_MAX} more rows: press Alt+R to read the whole screen`]],
    [{ rows: rows.map((r, i) => (i === 3 ? "" : r)), item: null }, new Set(), ["row 4"]],
    [{ rows: rows.map((r, i) => (i < 2 ? "" : r)), item: null }, new Set(["row 1"]), ["row 2"]],
  ];
  for (const [said, logged, lines] of cases) assert.deepEqual(speechOf(rows, null, said, logged).lines, lines);
  const zone = { row: 1, first: 0, last: 4, keys: ["Enter"] };
  assert.deepEqual(speechOf(rows, zone, { rows: speechOf(rows, zone, { rows: [], item: null }).said.rows, item: null }).lines,
                   ["row 2 selected"], "a newly chosen item is said with \"selected\"");
});

test("a number shows 6 significant digits, without an exponent from 1e-6 up", () => {
  const cases = [
    [0.22402512345678, "0.224025"], [9, "9"], [8.1, "8.1"], [1234567.891, "1234570"], [0.000001, "0.000001"],
    [0.0000012345678, "0.00000123457"], [9.87562e-7, "9.87562e-7"], [1e-9, "1e-9"], [-2.5, "-2.5"], [0, "0"],
  ];
  for (const [value, shown] of cases) assert.equal(shownNumber(value), shown, String(value));
});

test("a panel's refusal names the field, with thousands parted", () => {
  const labels = { "--replications": "Replications", "--lambda": "Arrival rate λ" };
  const cases = [
    ['waitline: --replications must be a whole number from 2 to 10000, not "1"\n',
     'Replications must be a whole number from 2 to 10,000, not "1"'],
    ['waitline: --lambda must be a number from 0.000001 to 1000000, not "x"\n',
     'Arrival rate λ must be a number from 0.000001 to 1,000,000, not "x"'],
    ["waitline: network.toml:7:8: to names no station \"doctr\"\n", 'network.toml:7:8: to names no station "doctr"'],
  ];
  for (const [err, said] of cases) assert.equal(refusalText(err, labels), said);
});

test("a what-if table is headed by the figure it sweeps", () => {
  const csv = "lambda,mu,servers,capacity,rho\n2,1.5,1,,1.3333333333333333\n2,1.5,2,,0.66666666666666663\n";
  assert.deepEqual(tableOfCsv(csv, true), { head: ["Servers", "λ", "μ", "ρ"], body: [["1", "2", "1.5", "1.33333"], ["2", "2", "1.5", "0.666667"]] });
  const lambdas = "lambda,mu,servers\n0.5,3,2\n1,3,2\n";
  assert.deepEqual(tableOfCsv(lambdas, true).head, ["λ", "μ", "Servers"]);
});

test("a report is a document of screens, framed rows as tables of their columns, bars as counts", () => {
  const report = "\n  Title\n~~~~~~~~\nCust# 1 Arrival generated at time = 10.\n\f" +
    "╔═══╦═══╗\n║a  ║b  ║\n╠═══╬═══╣\n║ 2 ║■■■║\n╚═══╩═══╝\n Chi²   = 4.2192\n" +
    "      x       ║1  ║\n              ║2  ║\n";
  assert.deepEqual(reportDocument(report), [
    [{ text: "Title" }, { text: "Cust# 1 Arrival generated at time = 10." }],
    [{ table: [["a", "b"], ["2", "3"]] }, { text: "Chi² = 4.2192" }, { table: [["x", "1"], ["", "2"]] }],
  ]);
});
