/* ------------------------------------------------------------------------
   KtIntegrator.c (Kinetra program file, copied into generated C programs)

   Variable-step Kutta-Merson integrator: five stages of fourth order with the
   scheme's own error estimate, step halving and doubling under an absolute
   and a relative tolerance, and the solution delivered at output points that
   are exact multiples of the output step from the start (the last one is the
   end itself).  It is the scheme Kinetra uses for its own ODE runs, so a
   generated program and an in-program run of one model agree.

   The program that includes this file defines
     static char* Kteqns( double t, double VAR[], double VARp[], char isIntegratorBoundary );
     static void  OutputToScreenOrFile( double t, double Output[], int isPrintToScreen, int isPrintToFile );
   Kteqns returns an error text or NULL; isIntegratorBoundary is 1 when the
   derivatives are evaluated at an output point (the start included).  It may
   define KtErrorLineTimeScale, the factor into the units of t in its output
   files, in which the error names the point where the integration stopped;
   KtOutputFailure, an error text that OutputToScreenOrFile sets when a value
   it was to write is no finite number (the integration stops there); and
   KtWriteFailurePoint 0, when the point a failed integration stopped at is
   no row of its files (a nonlinear solution that was not reached).
   ------------------------------------------------------------------------ */
#ifndef KtErrorLineTimeScale
#define KtErrorLineTimeScale 1.0
#endif
#ifndef KtWriteFailurePoint
#define KtWriteFailurePoint 1
#endif
static char    KtIntegratorErrorText[400];
static char*   KtIntegratorEqnsMessage;
static double  KtIntegratorEqnsTime;
/* Whether the equations gave the derivatives at the point the integration is at: a
   failure there leaves nothing of that point to write.                              */
static int     KtIntegratorPointValid;
static double  KtIntegratorAbsError, KtIntegratorRelError;

/* One counted derivative evaluation: 0, or 3 when Kteqns reports an error (its
   text is kept) or gives a NaN or an infinity, which would poison the error
   estimate (every comparison with NaN fails).                               */
static int  KtIntegratorDerivatives( int n, double x, double y[], double dydx[], char isBoundary )
{
   int  i;
   if( (KtIntegratorEqnsMessage = Kteqns( x, y, dydx, isBoundary )) != NULL ) { KtIntegratorEqnsTime = x;  return 3; }
   for( i = 0;  i < n;  i++ )
      if( !isfinite(dydx[i]) ) return 3;
   return 0;
}

/* One step from (x, y).  Without a step only the derivatives at x are
   refreshed.  Returns 0 on success (y advanced, *step the step taken,
   *suggested the next one) or 3 (derivative failed), 4 (step below the
   minimum), 5 (step no longer changes x).                                  */
static int  KtKuttaMersonStep( int n, double x, double y[], double* step, double* suggested,
                               double hmin, double w[] )
{
   double  *k1 = w, *kA = w + n, *k4 = w + 2*n, *trial = w + 3*n, *fifth = w + 4*n;
   double  h, h3, largest, scale, e;
   int     i, code = KtIntegratorDerivatives( n, x, y, k1, (char)(step == NULL) );
   KtIntegratorPointValid = code == 0;
   if( code || !step || *step == 0.0 ) return code;
   h = *step;
   for( ;; ) {
      if( x + 0.1*h == x ) { code = 5;  break; }
      h3 = h / 3.0;
      for( i = 0;  i < n;  i++ ) trial[i] = y[i] + h3*k1[i];
      if( (code = KtIntegratorDerivatives( n, x + h3, trial, kA, 0 )) != 0 ) break;
      for( i = 0;  i < n;  i++ ) trial[i] = y[i] + (h/6.0)*(k1[i] + kA[i]);
      if( (code = KtIntegratorDerivatives( n, x + h3, trial, kA, 0 )) != 0 ) break;
      for( i = 0;  i < n;  i++ ) trial[i] = y[i] + (h/8.0)*(k1[i] + 3.0*kA[i]);
      if( (code = KtIntegratorDerivatives( n, x + h/2.0, trial, k4, 0 )) != 0 ) break;
      for( i = 0;  i < n;  i++ ) trial[i] = y[i] + (h/2.0)*(k1[i] - 3.0*kA[i] + 4.0*k4[i]);
      if( (code = KtIntegratorDerivatives( n, x + h, trial, kA, 0 )) != 0 ) break;
      for( i = 0;  i < n;  i++ ) fifth[i] = y[i] + (h/6.0)*(k1[i] + 4.0*k4[i] + kA[i]);

      largest = n ? -1.0 : 0.0;
      for( i = 0;  i < n;  i++ ) {
         scale = fmax( KtIntegratorRelError*fabs(fifth[i]), KtIntegratorAbsError );
         e = 0.2*fabs(fifth[i] - trial[i]) / scale;
         if( !(e < HUGE_VAL) ) e = HUGE_VAL;
         if( e > largest ) largest = e;
      }
      if( largest >= 1.0 ) {
         if( fabs(hmin) >= fabs(h/2.0) ) { code = 4;  break; }
         h /= 2.0;
         continue;
      }
      for( i = 0;  i < n;  i++ ) y[i] = fifth[i];
      *step = h;
      *suggested = largest >= 1.0/64.0 ? h : 2.0*h;
      return 0;
   }
   /* The step was not taken: the derivatives are refreshed at x itself
      (the failure already reported is kept).                             */
   {
      char*  kept = KtIntegratorEqnsMessage;
      double keptTime = KtIntegratorEqnsTime;
      KtIntegratorPointValid = KtIntegratorDerivatives( n, x, y, k1, 0 ) == 0;
      KtIntegratorEqnsMessage = kept;
      KtIntegratorEqnsTime = keptTime;
   }
   return code;
}

/* One output interval of the given length from *x. */
static int  KtKuttaMersonInterval( int n, double* x, double y[], double interval, double* step,
                                   double hmin, double w[] )
{
   double  progress = 0.0, s = *step, given, suggested;
   int     code, finished, reduced;
   if( interval == 0.0 ) return KtKuttaMersonStep( n, *x, y, NULL, NULL, hmin, w );
   if( fabs(1.1*s) > fabs(interval) ) s = interval;
   for( ;; ) {
      given = s;
      suggested = s;
      if( (code = KtKuttaMersonStep( n, *x, y, &s, &suggested, hmin, w )) != 0 ) return code;
      *x += s;
      progress += s;
      finished = fabs(hmin + progress) > fabs(interval);
      reduced = s != given;
      if( !finished || reduced || fabs(*step) < fabs(suggested) ) {
         s = fabs(suggested) > fabs(interval) ? interval : suggested;
         *step = s;
      }
      if( finished ) break;
      if( fabs(1.1*s + progress) > fabs(interval) ) s = interval - progress;
   }
   return KtKuttaMersonStep( n, *x, y, NULL, NULL, hmin, w );
}

static char*  KtIntegrateForwardOrBackward( int numVariables, double varArrayToIntegrate[], double OutputToFill[], double tInitial, double tFinal, double tStep, double absError, double relError, int printIntScreen, int printIntFile )
{
   double  direction = tFinal >= tInitial ? 1.0 : -1.0;
   double  hmin = 1.0E-7 * tStep, endTest = tFinal - hmin;
   double  t = tInitial, h = tStep, target, interval;
   double* w;
   int     code = 0, finished, last, isPrintToScreen, isPrintToFile;
   int     screenCounter = 0, fileCounter = 0;
   /* The row written last: its point and where it went.  A failure at that very
      point (the next interval failed before its first step) is not written twice. */
   double  rowT = 0.0;
   int     isRow = 0, isRowOnScreen = 0, isRowInFile = 0;
   unsigned long k;

   if( !(absError > 0.0) || !(relError >= 0.0) || tStep == 0.0 || (tStep > 0.0) != (direction > 0.0) )
      return (char*)"Error: Invalid integration parameters (absError > 0, relError >= 0 and a tStep towards tFinal are needed).";
   w = (double*) malloc( (size_t)(5*numVariables + 1) * sizeof(double) );
   if( !w ) return (char*)"Error: Not enough memory for the numerical integrator.";
   KtIntegratorAbsError = absError;
   KtIntegratorRelError = relError;

   for( k = 0;  ;  k++ ) {
      target = tInitial;
      interval = 0.0;
      if( k > 0 ) {
         /* Output points are computed from the start, not accumulated, so they
            do not drift; the one within the smallest step of the end is the end. */
         target = tInitial + (double)k * tStep;
         last = direction*(target - endTest) >= 0.0;
         if( last ) target = tFinal;
         interval = target - t;
         if( !last ) { if( fabs(h) >= 0.99*fabs(tStep) ) h = tStep; }
         else if( fabs(interval) < direction*h ) h = interval;
         if( interval == 0.0 ) code = 5;
      }
      if( code == 0 ) code = KtKuttaMersonInterval( numVariables, &t, varArrayToIntegrate, interval, &h, hmin, w );
      if( code == 0 ) t = target;
      finished = direction*(t - endTest) > 0.0;
      if( finished || code != 0 ) screenCounter = fileCounter = 0;
      isPrintToScreen = printIntScreen != 0 && --screenCounter <= 0;
      isPrintToFile   = printIntFile   != 0 && --fileCounter   <= 0;
      if( isPrintToScreen ) screenCounter = printIntScreen;
      if( isPrintToFile )   fileCounter   = printIntFile;
      if( code != 0 && isRow && rowT == t ) {
         if( isRowOnScreen ) isPrintToScreen = 0;
         if( isRowInFile )   isPrintToFile   = 0;
      }
      if( code != 0 && (!KtWriteFailurePoint || !KtIntegratorPointValid) ) isPrintToScreen = isPrintToFile = 0;
      if( isPrintToScreen || isPrintToFile ) {
         OutputToScreenOrFile( t, OutputToFill, isPrintToScreen, isPrintToFile );
#ifdef KtOutputFailure
         /* A value that is no finite number ends the integration at this point (the
            point where it failed for another reason keeps that reason).            */
         if( KtOutputFailure && code == 0 ) { code = 6;  break; }
#endif
         isRow = 1;  rowT = t;  isRowOnScreen = isPrintToScreen;  isRowInFile = isPrintToFile;
      }
      if( code != 0 || finished ) break;
   }
   free( w );
   if( code == 0 ) return NULL;
   /* The error names the point it stopped at, with the reason: the equations' own (their
      "Error: " and final period left out) with the point where they gave it, an output's
      or the integrator's.                                                                */
   {
      char    reason[320];
      const char* text = NULL;
      size_t  n;
      if( code == 3 && KtIntegratorEqnsMessage ) text = KtIntegratorEqnsMessage;
#ifdef KtOutputFailure
      if( code == 6 ) text = KtOutputFailure;
#endif
      if( text ) {
         if( strncmp( text, "Error: ", 7 ) == 0 ) text += 7;
         snprintf( reason, sizeof reason, "%s", text );
         n = strlen( reason );
         if( n > 0 && reason[n-1] == '.' ) reason[--n] = '\0';
         if( reason[0] >= 'A' && reason[0] <= 'Z' ) reason[0] = (char)(reason[0] - 'A' + 'a');
         if( code == 3 && n + 40 < sizeof reason )
            snprintf( reason + n, sizeof reason - n, " at t = %.8E", KtIntegratorEqnsTime * KtErrorLineTimeScale );
      }
      else snprintf( reason, sizeof reason, "%s", code == 3 ? "a derivative is not a finite number" :
                                                 code == 4 ? "the step would fall below its minimum" : "the step no longer changes t" );
      snprintf( KtIntegratorErrorText, sizeof KtIntegratorErrorText, "Error: Numerical integration failed at t = %15.8E (%s).",
                t * KtErrorLineTimeScale, reason );
   }
   return KtIntegratorErrorText;
}
