// The panels: Run figures, Long run, What if and Network, each a form of the program called with a
// command line made from the panel's fields, its CSV shown as a table and its chart as a
// picture with its text. It owns the panels' elements; it calls the program only through the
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
//  3. a new column of the form's CSV gets its title in COLUMN_TITLES;
//  4. the browser test (tests/web/web_test.mjs, testPanels): the field's label and default,
//     and one run that shows the control's effect.

import { elementsOf } from "./screen.mjs";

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
const SHOWN_DIGITS = 6;  // a number printed to 17 digits (%.17g) is shown to this many

const el = elementsOf([
  "run-figures", "show-long-run", "show-what-if", "figures-panel", "figures-status",
  "figures-chart", "figures-table", "fit-table", "close-figures", "long-run-panel",
  "long-run-form", "long-run-model", "long-run-servers", "long-run-lambda",
  "long-run-class-lambdas", "long-run-priority", "long-run-mu", "long-run-abandonment",
  "long-run-population", "long-run-customers", "long-run-replications", "long-run-seed",
  "run-long-run", "long-run-progress", "long-run-status", "long-run-table", "long-run-chart",
  "what-if-panel", "what-if-form", "what-if-model", "what-if-lambda", "what-if-class-lambdas",
  "what-if-priority", "what-if-mu", "what-if-abandonment", "what-if-population",
  "what-if-servers", "what-if-server-cost", "what-if-waiting-cost", "run-what-if",
  "what-if-status", "what-if-table", "what-if-chart",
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

// A field as a panel shows it: a number printed to all its digits rounded to SHOWN_DIGITS
// significant ones; any other text as it is.
export function shownField(text) {
  const digits = text.replace(/e.*$/i, "").replace(/\D/g, "").replace(/^0+/, "").length;
  if (digits <= SHOWN_DIGITS + 4 || !Number.isFinite(Number(text))) return text;
  return String(Number(Number(text).toPrecision(SHOWN_DIGITS)));
}

// A table of a form's CSV: { head, body }, the columns titled, the empty columns left out
// (those that do not apply, such as a capacity not given), a cheapest row marked "yes".
export function tableOfCsv(text) {
  const [header, ...rows] = csvRows(text);
  const kept = header.map((_, i) => i).filter((i) => rows.some((row) => (row[i] || "") !== ""));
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

// A refusal as the panels say it: the form's lines on standard error, without "waitline: ".
const refusalText = (err) => err.trim().split("\n").map((line) => line.replace(/^waitline: /, "")).join(" ");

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
// both hidden. Whether the form ran.
function showTableAndChart(output, table, chart, status, caption) {
  if (output.status !== 0) {
    hidePanelResults(table, chart);
    status.textContent = refusalText(output.err);
    return false;
  }
  fillTable(table, caption, tableOfCsv(output.out));
  showChart(chart, output.chart);
  return true;
}

// ---- the panels -----------------------------------------------------------------------------

// Run figures: the chart, the figures and the fit tests of the data set as it stands.
function runFigures() {
  el.figuresPanel.hidden = false;
  el.figuresStatus.textContent = "Running the data set as it stands...";
  const outputs = [calls.form(["--chart"]), calls.form(["--figures", "--csv"]),
                   calls.form(["--fit", "--csv"])];
  Promise.all(outputs).then(([chart, figures, fit]) => {
    if (chart.status !== 0) {
      hidePanelResults(el.figuresChart, el.figuresTable, el.fitTable);
      el.figuresStatus.textContent = refusalText(chart.err);
      return;
    }
    showChart(el.figuresChart, chart.out);
    fillTable(el.figuresTable, "Measured figures (waits in time units, numbers in customers)", tableOfCsv(figures.out));
    fillTable(el.fitTable, "Chi-square tests of exponential gaps and durations", tableOfCsv(fit.out));
    el.figuresStatus.textContent = `${chartText(chart.out).split(". ")[0]}.`;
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
}

function runLongRun(event) {
  event.preventDefault();
  const model = el.longRunModel.value;
  const args = ["--steady", "--model", QUEUE_MODELS[model] ? "3" : model,
                ...fieldArgs(LONG_RUN_FIELDS(), model, LONG_RUN_ALWAYS), "--csv"];
  el.runLongRun.disabled = true;
  el.longRunProgress.value = 0;
  el.longRunStatus.textContent = "The long run is running.";
  calls.longRun(args, (done) => { el.longRunProgress.value = done; }).then((output) => {
    if (!showTableAndChart(output, el.longRunTable, el.longRunChart, el.longRunStatus,
                           "Measures over the replications, beside the steady state")) return;
    el.longRunStatus.textContent = "The long run is done.";
  }, (error) => { el.longRunStatus.textContent = error.message; })
    .finally(() => { el.runLongRun.disabled = calls.ended(); });
}

function runWhatIf(event) {
  event.preventDefault();
  const args = ["--solve", ...fieldArgs(WHAT_IF_FIELDS(), el.whatIfModel.value, WHAT_IF_ALWAYS),
                "--csv"];
  calls.form(args).then((output) => {
    if (!showTableAndChart(output, el.whatIfTable, el.whatIfChart, el.whatIfStatus,
                           "The textbook figures of each queue (an empty cell: no steady state)")) return;
    el.whatIfStatus.textContent = output.chart === "" ? "One queue makes no chart." : "";
  }, (error) => { el.whatIfStatus.textContent = error.message; });
}

// Network: the panel's text solved, or simulated, its table and its drawing.
function runNetwork(simulate) {
  const args = [simulate ? "--steady" : "--solve", "--network", NETWORK_FILE,
                ...(simulate ? NETWORK_SIMULATION : []), "--csv"];
  const text = el.networkText.value;
  for (const button of [el.solveNetwork, el.simulateNetwork]) button.disabled = true;
  el.networkProgress.value = 0;
  el.networkStatus.textContent = simulate ? "The network is being simulated." : "";
  const output = simulate
    ? calls.network(args, text, (done) => { el.networkProgress.value = done; })
    : calls.network(args, text);
  output.then((result) => {
    if (!showTableAndChart(result, el.networkTable, el.networkChart, el.networkStatus,
                           simulate ? "Each figure simulated, beside the solved one"
                                    : "The figures of each station and of the whole network")) return;
    el.networkProgress.value = 1;
    el.networkStatus.textContent = simulate ? "The simulation is done." : "Solved.";
  }, (error) => { el.networkStatus.textContent = error.message; })
    .finally(() => {
      for (const button of [el.solveNetwork, el.simulateNetwork]) button.disabled = calls.ended();
    });
}

// Wires the panels to the program's calls: { form(args), longRun(args, progress),
// network(args, text, progress), ended() }.
export function startPanels(programCalls) {
  calls = programCalls;
  el.runFigures.addEventListener("click", runFigures);
  el.closeFigures.addEventListener("click", closeFigures);
  el.showLongRun.addEventListener("click", () => togglePanel(el.longRunPanel, el.showLongRun));
  el.showWhatIf.addEventListener("click", () => togglePanel(el.whatIfPanel, el.showWhatIf));
  el.longRunModel.addEventListener("change", () =>
    showFields(el.longRunForm, LONG_RUN_FIELDS(), el.longRunModel.value, LONG_RUN_ALWAYS));
  el.whatIfModel.addEventListener("change", () =>
    showFields(el.whatIfForm, WHAT_IF_FIELDS(), el.whatIfModel.value, WHAT_IF_ALWAYS));
  el.longRunForm.addEventListener("submit", runLongRun);
  el.whatIfForm.addEventListener("submit", runWhatIf);
  el.showNetwork.addEventListener("click", () => togglePanel(el.networkPanel, el.showNetwork));
  el.networkForm.addEventListener("submit", (event) => { event.preventDefault(); runNetwork(false); });
  el.simulateNetwork.addEventListener("click", () => runNetwork(true));
}

// The network panel's text, for window.waitline.network.
export const networkText = () => el.networkText.value;

// The program has ended: the panels' run buttons can do nothing more.
export function stopPanels() {
  for (const button of [el.runFigures, el.runLongRun, el.runWhatIf, el.solveNetwork,
                        el.simulateNetwork]) button.disabled = true;
}
