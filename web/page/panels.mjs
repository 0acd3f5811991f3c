// The panels: Run figures, Long run, What if, Network and Reports as text, each a form of the
// program called with a command line made from the panel's fields, its CSV shown as a table and
// its chart as a picture with its text (the reports as a document). It owns the panels' elements; it calls the program only through the
// calls the bridge hands to startPanels.
//
// To add a panel control (a field, a choice, a button):
//  1. page.html: the control inside its panel's <form>, with a <label for=...> naming it in
//     the page's words, and its value as the form's default;
//  2. here: its element id in the list of elementsOf, and a row [option, element] in the
//     panel's FIELDS list (the form's own option string, such as "--servers"), which makes the
//     command line; a control that runs something gets its listener in startPanels, and its
//     function calls calls.form([...]) or calls.longRun([...], progress), whose Promise
//     gives { status, out, err, chart };
//  3. a new column of the form's CSV gets its title in COLUMN_TITLES (and a figure a What-if
//     table may sweep, its place in SWEPT_COLUMNS);
//  4. the browser test (tests/web/web_test.mjs, testPanels): the field's label and default,
//     and one run that shows the control's effect.

import { elementsOf } from "./screen.mjs";
import { announce, reportDocument, reportElements } from "./reader.mjs";
import { downloadText } from "./storage.mjs";

// The panels' column titles, by the names of the forms' CSV columns.
const COLUMN_TITLES = {
  measure: "Measure", value: "Value", simulated: "Simulated", half_width: "± half width (95 %)",
  steady_state: "Steady state", lambda: "λ", mu: "μ", servers: "Servers", capacity: "Capacity",
  rho: "ρ", Pwait_over_t: "P(Wq > t)", total_cost: "Total cost", cheapest: "Cheapest",
  class: "Class", lambda_eff: "Effective λ",
  series: "Series", n: "n", classes: "Classes", rate: "Rate", chi_square: "χ²", df: "df",
  critical_5: "Critical value (5 %)", p_value: "p-value", verdict: "Verdict",
  station: "Station", formula: "Formula",
};
const SHOWN_DIGITS = 6;  // significant digits of a number shown
const SMALLEST_FIXED = 1e-6;  // numbers from here up are shown without an exponent
// The figures a What-if table may sweep, in the order the first that varies heads each row.
const SWEPT_COLUMNS = ["servers", "lambda", "mu", "capacity", "rho"];
const REPORT_FILE_NAME = "waitline-report.txt";

const el = elementsOf([
  "run-figures", "show-long-run", "show-what-if", "figures-panel", "figures-status",
  "figures-chart", "figures-table", "fit-table", "close-figures", "long-run-panel",
  "long-run-form", "long-run-model", "long-run-servers", "long-run-lambda",
  "long-run-class-lambdas", "long-run-priority", "long-run-mu", "long-run-abandonment",
  "long-run-population", "long-run-arrivals", "long-run-arrivals-parameter", "long-run-service",
  "long-run-service-parameter", "long-run-customers", "long-run-replications", "long-run-seed",
  "run-long-run", "long-run-progress", "long-run-status", "long-run-table", "long-run-chart",
  "what-if-panel", "what-if-form", "what-if-model", "what-if-lambda", "what-if-class-lambdas",
  "what-if-priority", "what-if-mu", "what-if-abandonment", "what-if-population",
  "what-if-arrivals", "what-if-arrivals-parameter", "what-if-service", "what-if-service-parameter",
  "what-if-servers", "what-if-server-cost", "what-if-waiting-cost", "run-what-if",
  "what-if-status", "what-if-table", "what-if-chart",
  "stop-long-run", "show-reports", "reports-panel", "reports-status", "download-reports",
  "reports-document",
  "show-network", "network-panel", "network-form", "network-text", "solve-network",
  "simulate-network", "network-progress", "network-status", "network-table", "network-chart"]);

// The network panel's calls: its text is the file named here, written before each call.
const NETWORK_FILE = "network.toml";
const NETWORK_SIMULATION = ["--customers", "100000", "--replications", "10", "--seed", "1"];

// The fields each model shows beyond those its panel always shows (by the option each gives):
// the models' own (1, 2, 3 and M/M/s) λ; the queues a panel's "Model" chooses beyond them their
// own fields and the servers (which the What if panel always shows). The Long run panel runs
// these queues as model 3 on the servers given.
const MODEL_FIELDS = { own: ["--lambda"] };
const QUEUE_MODELS = {
  priority: ["--class-lambdas", "--priority", "--servers"],
  impatience: ["--lambda", "--abandonment", "--servers"],
  population: ["--lambda", "--population", "--servers"],
};
const LONG_RUN_ALWAYS = ["--mu", "--customers", "--replications", "--seed"];
const WHAT_IF_ALWAYS = ["--mu", "--servers", "--server-cost", "--waiting-cost"];

// Each panel's fields: the form's option and the element holding its value. The list of the
// classes' rates is given as --lambda.
const LONG_RUN_FIELDS = () => [
  ["--servers", el.longRunServers], ["--lambda", el.longRunLambda],
  ["--class-lambdas", el.longRunClassLambdas], ["--priority", el.longRunPriority],
  ["--mu", el.longRunMu], ["--abandonment", el.longRunAbandonment],
  ["--population", el.longRunPopulation], ["--customers", el.longRunCustomers],
  ["--replications", el.longRunReplications], ["--seed", el.longRunSeed]];
const WHAT_IF_FIELDS = () => [
  ["--lambda", el.whatIfLambda], ["--class-lambdas", el.whatIfClassLambdas],
  ["--priority", el.whatIfPriority], ["--mu", el.whatIfMu],
  ["--abandonment", el.whatIfAbandonment], ["--population", el.whatIfPopulation],
  ["--servers", el.whatIfServers], ["--server-cost", el.whatIfServerCost],
  ["--waiting-cost", el.whatIfWaitingCost]];

// The distributions of the "Arrivals" and "Service" choices that take a parameter, and its
// name (DIST is NAME:K or NAME:CV); a choice of each panel, its option, its select and the field
// of its parameter.
const DISTRIBUTION_PARAMETERS = { erlang: "K", gamma: "CV", lognormal: "CV", hyperexponential: "CV", uniform: "CV" };
const LONG_RUN_TIMES = () => [["--arrivals", el.longRunArrivals, el.longRunArrivalsParameter],
                              ["--service", el.longRunService, el.longRunServiceParameter]];
const WHAT_IF_TIMES = () => [["--arrivals", el.whatIfArrivals, el.whatIfArrivalsParameter],
                             ["--service", el.whatIfService, el.whatIfServiceParameter]];

// The options of a panel's times: none for exponential ones (the forms' default).
const timeArgs = (times, model) => times.flatMap(([option, select, parameter]) => {
  if (select.value === "exponential" || QUEUE_MODELS[model]) return [];
  const needs = DISTRIBUTION_PARAMETERS[select.value];
  return [option, needs ? `${select.value}:${parameter.value.trim()}` : select.value];
});

// Shows the choices of times where the model takes them (not the queues of QUEUE_MODELS, whose
// times are exponential), and the field of a choice's parameter only where the choice takes one,
// labelled by it.
function showTimeParameters(form, times, model) {
  for (const [option, select, parameter] of times) {
    const shown = !QUEUE_MODELS[model];
    const needs = shown && DISTRIBUTION_PARAMETERS[select.value];
    select.hidden = !shown;
    form.querySelector(`label[for="${select.id}"]`).hidden = !shown;
    const label = form.querySelector(`label[for="${parameter.id}"]`);
    parameter.hidden = !needs;
    label.hidden = !needs;
    if (needs) label.textContent = `${needs} of the ${option.slice(2)}`;
  }
}

// The calls into the program (the bridge's), set by startPanels.
let calls = null;

// ---- pure functions -------------------------------------------------------------------------

// The rows of a CSV text (RFC 4180: quoted fields, CRLF or LF line ends), each an array of
// fields.
export function csvRows(text) {
  const rows = [];
  let row = [];
  let field = "";
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') field += text[++i];
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ",") { row.push(field); field = ""; }
    else if (c === "\n" || c === "\r") {
      if (c === "\r" && text[i + 1] === "\n") i++;
      row.push(field);
      rows.push(row);
      row = [];
      field = "";
    } else field += c;
  }
  if (field !== "" || row.length > 0) rows.push([...row, field]);
  return rows;
}

// A number as a panel shows it: SHOWN_DIGITS significant digits, without an exponent from
// SMALLEST_FIXED up (and for whole numbers of any size), with one below it.
export function shownNumber(value) {
  if (value === 0 || !Number.isFinite(value)) return String(value);
  const rounded = Number(value.toPrecision(SHOWN_DIGITS));
  if (Math.abs(rounded) < SMALLEST_FIXED) {
    return rounded.toExponential(SHOWN_DIGITS - 1).replace(/\.?0+e/, "e").replace("e+", "e");
  }
  const decimals = Math.max(0, SHOWN_DIGITS - 1 - Math.floor(Math.log10(Math.abs(rounded))));
  const fixed = rounded.toFixed(Math.min(decimals, 100));
  return fixed.includes(".") ? fixed.replace(/\.?0+$/, "") : fixed;
}

// A field as a panel shows it: a number (as the forms print it, %.17g) by shownNumber; any other
// text as it is.
export function shownField(text) {
  if (!/^[-+]?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(text)) return text;
  return shownNumber(Number(text));
}

// A table of a form's CSV: { head, body }, the columns titled, the empty columns left out
// (those that do not apply, such as a capacity not given), a cheapest row marked "yes". With
// `swept`, the first column of SWEPT_COLUMNS whose values differ heads each row.
export function tableOfCsv(text, swept = false) {
  const [header, ...rows] = csvRows(text);
  let kept = header.map((_, i) => i).filter((i) => rows.some((row) => (row[i] || "") !== ""));
  const varies = (i) => rows.some((row) => row[i] !== rows[0][i]);
  const head = swept ? SWEPT_COLUMNS.map((name) => header.indexOf(name)).find((i) => i >= 0 && varies(i)) : undefined;
  if (head !== undefined) kept = [head, ...kept.filter((i) => i !== head)];
  const cell = (name, value) => (name === "cheapest" ? (value === "1" ? "yes" : "") : shownField(value || ""));
  return {
    head: kept.map((i) => COLUMN_TITLES[header[i]] || header[i]),
    body: rows.map((row) => kept.map((i) => cell(header[i], row[i]))),
  };
}

// What a chart says for its picture's text: its title and its description.
export function chartText(svg) {
  const decode = (text) => text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"')
    .replace(/&#39;|&apos;/g, "'").replace(/&amp;/g, "&");
  const part = (tag) => {
    const match = new RegExp(`<${tag}>([^<]*)</${tag}>`).exec(svg);
    return match ? decode(match[1]).trim() : "";
  };
  return [part("title"), part("desc")].filter(Boolean).join(". ");
}

// A refusal as a panel says it, in the page's words: the form's lines on standard error without
// "waitline: ", each option named by the label of its field (`labels`: option -> label), and
// whole numbers of four digits or more with thousands separators.
export function refusalText(err, labels = {}) {
  return err.trim().split("\n").map((line) => {
    let text = line.replace(/^waitline: /, "");
    for (const [option, label] of Object.entries(labels)) {
      text = text.replace(new RegExp(`(^|[\\s(])${option}(?![\\w-])`, "g"), (_, before) => `${before}${label}`);
    }
    text = text.replace(/(^|[^\d.,"])(\d{4,})(?![\d.])/g, (_, before, digits) => before + Number(digits).toLocaleString("en-US"));
    return text;
  }).join(" ");
}

// The labels of a panel's fields, by their options.
const labelsOf = (fields) => Object.fromEntries(fields.map(([option, input]) =>
  [option, document.querySelector(`label[for="${input.id}"]`).textContent]));

// Whether a panel's field applies to the model chosen.
const fieldApplies = (option, model, always) =>
  always.includes(option) || (QUEUE_MODELS[model] || MODEL_FIELDS.own).includes(option);

// The command line of a panel's fields that apply; the list of the classes' rates is --lambda.
const fieldArgs = (fields, model, always) => fields
  .filter(([option]) => fieldApplies(option, model, always))
  .flatMap(([option, input]) => [option === "--class-lambdas" ? "--lambda" : option, input.value.trim()]);

// Shows a panel's fields that apply to the model chosen, with their labels.
function showFields(form, fields, model, always) {
  for (const [option, input] of fields) {
    const hidden = !fieldApplies(option, model, always);
    input.hidden = hidden;
    form.querySelector(`label[for="${input.id}"]`).hidden = hidden;
  }
}

// ---- tables and charts ----------------------------------------------------------------------

function fillTable(table, caption, { head, body }) {
  table.replaceChildren();
  table.createCaption().textContent = caption;
  const headRow = table.createTHead().insertRow();
  for (const title of head) {
    const th = document.createElement("th");
    th.scope = "col";
    th.textContent = title;
    headRow.appendChild(th);
  }
  const tbody = table.createTBody();
  for (const cells of body) {
    const row = tbody.insertRow();
    cells.forEach((text, i) => {
      const cell = document.createElement(i === 0 ? "th" : "td");
      if (i === 0) cell.scope = "row";
      cell.textContent = text;
      row.appendChild(cell);
    });
  }
  table.hidden = false;
}

// The whole-tick caveat of --fit, as a row under each series it applies to: its one cell spans
// the table, headed as the row of a series is.
function addCaveats(table, output) {
  if (output.status !== 0) return;
  const series = JSON.parse(output.out).series;
  const body = table.tBodies[0];
  const rows = [...body.rows];
  const columns = table.tHead.rows[0].cells.length;
  series.forEach((s, i) => {
    if (!s.caveat || !rows[i]) return;
    const cell = document.createElement("th");
    cell.scope = "row";
    cell.colSpan = columns;
    cell.className = "caveat";
    cell.textContent = s.caveat;
    body.insertRow(rows[i].sectionRowIndex + 1).appendChild(cell);
  });
}

function showChart(img, svg) {
  img.hidden = svg === "";
  if (svg === "") return;
  img.alt = chartText(svg);
  img.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

function hidePanelResults(...parts) {
  for (const part of parts) part.hidden = true;
}

// A panel's CSV table and chart, or (the form refused) its refusal in the status line with
// both hidden, its fields named by `labels`. Whether the form ran.
function showTableAndChart(output, table, chart, status, caption, labels = {}, swept = false) {
  if (output.status !== 0) {
    hidePanelResults(table, chart);
    status.textContent = refusalText(output.err, labels);
    return false;
  }
  fillTable(table, caption, tableOfCsv(output.out, swept));
  showChart(chart, output.chart);
  return true;
}

// Focus on a control about to be disabled moves to `next`, so that it never falls to the page.
function handFocus(from, next) {
  if (document.activeElement === from) next.focus({ preventScroll: true });
}

// ---- the panels -----------------------------------------------------------------------------

// Run figures: the chart, the figures and the fit tests of the data set as it stands. They run
// on the page's own instance of the program, at once, whatever a long run does meanwhile.
function runFigures() {
  el.figuresPanel.hidden = false;
  el.figuresStatus.textContent = "Running the data set as it stands...";
  const outputs = [calls.form(["--chart"]), calls.form(["--figures", "--csv"]),
                   calls.form(["--fit", "--csv"]), calls.form(["--fit", "--json"])];
  Promise.all(outputs).then(([chart, figures, fit, fitJson]) => {
    if (chart.status !== 0) {
      hidePanelResults(el.figuresChart, el.figuresTable, el.fitTable);
      el.figuresStatus.textContent = refusalText(chart.err);
      announce(el.figuresStatus.textContent);
      return;
    }
    showChart(el.figuresChart, chart.out);
    fillTable(el.figuresTable, "Measured figures (waits in time units, numbers in customers)", tableOfCsv(figures.out));
    fillTable(el.fitTable, "Chi-square tests of exponential gaps and durations", tableOfCsv(fit.out));
    addCaveats(el.fitTable, fitJson);
    el.figuresStatus.textContent = `${chartText(chart.out).split(". ")[0]}.`;
    announce(`Run figures done: ${el.figuresStatus.textContent}`);
  }, (error) => { el.figuresStatus.textContent = error.message; });
  el.figuresPanel.scrollIntoView({ block: "nearest" });
}

function closeFigures() {
  el.figuresPanel.hidden = true;
  el.runFigures.focus({ preventScroll: true });
}

function togglePanel(panel, button) {
  panel.hidden = !panel.hidden;
  button.setAttribute("aria-expanded", String(!panel.hidden));
  if (!panel.hidden) panel.scrollIntoView({ block: "nearest" });
  return !panel.hidden;
}

// The long run: progress said every tenth, Stop (or Esc in the panel) ends it at once.
const longRun = { running: false, tenths: 0 };

function longRunProgress(done) {
  el.longRunProgress.value = done;
  const tenths = Math.floor(done * 10 + 1e-9);
  if (tenths > longRun.tenths && tenths < 10) {
    longRun.tenths = tenths;
    announce(`${tenths * 10} %`);
  }
}

function runLongRun(event) {
  event.preventDefault();
  if (longRun.running) return;
  const fields = LONG_RUN_FIELDS();
  const model = el.longRunModel.value;
  const args = ["--steady", "--model", QUEUE_MODELS[model] ? "3" : model,
                ...fieldArgs(fields, model, LONG_RUN_ALWAYS), ...timeArgs(LONG_RUN_TIMES(), model), "--csv"];
  longRun.running = true;
  longRun.tenths = 0;
  el.stopLongRun.disabled = false;
  handFocus(el.runLongRun, el.stopLongRun);
  el.runLongRun.disabled = true;
  el.longRunProgress.value = 0;
  el.longRunStatus.textContent = "The long run is running.";
  calls.longRun(args, longRunProgress).then((output) => {
    if (output === null) {
      el.longRunStatus.textContent = el.longRunTable.hidden ? "Stopped."
        : "Stopped. The table is of the run before.";
      return;
    }
    el.longRunProgress.value = 1;
    if (!showTableAndChart(output, el.longRunTable, el.longRunChart, el.longRunStatus,
                           "Measures over the replications, beside the steady state",
                           labelsOf([...fields, ...LONG_RUN_TIMES()]))) return;
    el.longRunStatus.textContent = "The long run is done.";
  }, (error) => { el.longRunStatus.textContent = error.message; })
    .finally(() => {
      longRun.running = false;
      el.runLongRun.disabled = calls.ended();
      handFocus(el.stopLongRun, el.runLongRun.disabled ? el.longRunStatus : el.runLongRun);
      el.stopLongRun.disabled = true;
    });
}

function stopLongRun() {
  if (!longRun.running) return;
  calls.stopLongRun();
  announce("stopped");
}

function runWhatIf(event) {
  event.preventDefault();
  const fields = WHAT_IF_FIELDS();
  const args = ["--solve", ...fieldArgs(fields, el.whatIfModel.value, WHAT_IF_ALWAYS),
                ...timeArgs(WHAT_IF_TIMES(), el.whatIfModel.value), "--csv"];
  calls.form(args).then((output) => {
    if (!showTableAndChart(output, el.whatIfTable, el.whatIfChart, el.whatIfStatus,
                           "The textbook figures of each queue (an empty cell: no steady state)",
                           labelsOf([...fields, ...WHAT_IF_TIMES()]), true)) {
      announce(el.whatIfStatus.textContent);
      return;
    }
    el.whatIfStatus.textContent = output.chart === "" ? "One queue makes no chart." : "";
    const rows = el.whatIfTable.tBodies[0].rows.length;
    announce(`What-if done: ${rows} ${rows === 1 ? "row" : "rows"}.`);
  }, (error) => { el.whatIfStatus.textContent = error.message; });
}

// ---- reports as text ------------------------------------------------------------------------

// The report of the data set as it stands, made afresh each time the panel opens.
const reports = { text: "" };

function showReports() {
  if (!togglePanel(el.reportsPanel, el.showReports)) return;
  el.reportsStatus.textContent = "Making the reports of the data set as it stands...";
  el.downloadReports.disabled = true;
  calls.report([]).then((output) => {
    if (output === null) {
      el.reportsStatus.textContent = "Stopped with the long run: close the panel and open it again.";
      return;
    }
    if (output.status !== 0) {
      el.reportsDocument.replaceChildren();
      el.reportsStatus.textContent = refusalText(output.err);
      announce(el.reportsStatus.textContent);
      return;
    }
    reports.text = output.out;
    const screens = reportDocument(output.out);
    el.reportsDocument.replaceChildren(...reportElements(screens));
    el.downloadReports.disabled = false;
    el.reportsStatus.textContent = `The reports of the data set as it stands: ${screens.length} screens.`;
    announce(el.reportsStatus.textContent);
  }, (error) => { el.reportsStatus.textContent = error.message; });
}

function downloadReports() {
  downloadText(REPORT_FILE_NAME, reports.text);
  announce(`Downloaded ${REPORT_FILE_NAME}.`);
}

// Network: the panel's text solved, or simulated, its table and its drawing.
function runNetwork(simulate) {
  const args = [simulate ? "--steady" : "--solve", "--network", NETWORK_FILE,
                ...(simulate ? NETWORK_SIMULATION : []), "--csv"];
  const text = el.networkText.value;
  // The buttons disable themselves: the focus on one goes on to the network's text.
  if ([el.solveNetwork, el.simulateNetwork].includes(document.activeElement)) el.networkText.focus();
  for (const button of [el.solveNetwork, el.simulateNetwork]) button.disabled = true;
  el.networkProgress.value = 0;
  el.networkStatus.textContent = simulate ? "The network is being simulated." : "";
  const output = simulate
    ? calls.network(args, text, (done) => { el.networkProgress.value = done; })
    : calls.network(args, text);
  output.then((result) => {
    if (!showTableAndChart(result, el.networkTable, el.networkChart, el.networkStatus,
                           simulate ? "Each figure simulated, beside the solved one"
                                    : "The figures of each station and of the whole network")) {
      announce(el.networkStatus.textContent);
      return;
    }
    el.networkProgress.value = 1;
    el.networkStatus.textContent = simulate ? "The simulation is done." : "Solved.";
    announce(`Network: ${el.networkStatus.textContent}`);
  }, (error) => { el.networkStatus.textContent = error.message; })
    .finally(() => {
      for (const button of [el.solveNetwork, el.simulateNetwork]) button.disabled = calls.ended();
    });
}

// Wires the panels to the program's calls: { form(args), longRun(args, progress),
// stopLongRun(), report(args), network(args, text, progress), ended() }.
export function startPanels(programCalls) {
  calls = programCalls;
  el.runFigures.addEventListener("click", runFigures);
  el.closeFigures.addEventListener("click", closeFigures);
  el.showLongRun.addEventListener("click", () => togglePanel(el.longRunPanel, el.showLongRun));
  el.showWhatIf.addEventListener("click", () => togglePanel(el.whatIfPanel, el.showWhatIf));
  el.showReports.addEventListener("click", showReports);
  el.longRunModel.addEventListener("change", () =>
    showFields(el.longRunForm, LONG_RUN_FIELDS(), el.longRunModel.value, LONG_RUN_ALWAYS));
  el.whatIfModel.addEventListener("change", () =>
    showFields(el.whatIfForm, WHAT_IF_FIELDS(), el.whatIfModel.value, WHAT_IF_ALWAYS));
  for (const [form, times, model] of [[el.longRunForm, LONG_RUN_TIMES(), el.longRunModel],
                                      [el.whatIfForm, WHAT_IF_TIMES(), el.whatIfModel]]) {
    const show = () => showTimeParameters(form, times, model.value);
    for (const control of [model, ...times.map(([, select]) => select)]) control.addEventListener("change", show);
  }
  el.longRunForm.addEventListener("submit", runLongRun);
  el.stopLongRun.addEventListener("click", stopLongRun);
  el.longRunPanel.addEventListener("keydown", (event) => {
    if (event.key === "Escape" && longRun.running) {
      event.preventDefault();
      stopLongRun();
    }
  });
  el.whatIfForm.addEventListener("submit", runWhatIf);
  el.downloadReports.addEventListener("click", downloadReports);
  el.showNetwork.addEventListener("click", () => togglePanel(el.networkPanel, el.showNetwork));
  el.networkForm.addEventListener("submit", (event) => { event.preventDefault(); runNetwork(false); });
  el.simulateNetwork.addEventListener("click", () => runNetwork(true));
}

// The network panel's text, for window.waitline.network.
export const networkText = () => el.networkText.value;

// The program has ended: the panels' run buttons can do nothing more.
export function stopPanels() {
  for (const button of [el.runFigures, el.runLongRun, el.runWhatIf, el.showReports, el.solveNetwork,
                        el.simulateNetwork]) button.disabled = true;
}
